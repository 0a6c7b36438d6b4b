#pragma once

// A window loaded from form data. The generated form sets up the controls; Loaded() then
// applies the window settings stored as dynamic properties of the top widget
// (BorderStyle, BorderIcons, Position) and binds every control event that the form data
// names ("OnClick" = "Button1Click") to the handler the window publishes under that name.

#include "Classes.h"

#include <QByteArray>
#include <QWidget>

#include <map>

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    // Closes the window; closing the main form ends the program.
    void Close() { close(); }

protected:
    using PublishedHandlers = std::map<QByteArray, TNotifyEvent>;

    template <class Form> TNotifyEvent Handler(void (Form::*method)(TObject *))
    {
        auto *form = static_cast<Form *>(this);
        return [form, method](TObject *sender) { (form->*method)(sender); };
    }

    void Loaded(const PublishedHandlers &handlers);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyBorder();
    void resolveFonts();
    void bindEvents(const PublishedHandlers &handlers);
    void centreOnScreen();

    bool m_centreOnShow = false;
};
