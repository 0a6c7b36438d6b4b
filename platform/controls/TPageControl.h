#pragma once

#include <QTabWidget>

// Tabbed pages; each page is a plain widget with the tab's caption as its title.
class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;
};
