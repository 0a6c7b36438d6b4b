#pragma once

// The program's one window. Its controls, texts, places, tab order and event bindings are
// form data (Unit1.ui); this class holds the handlers the form data binds to, and
// chooseCode for a code that comes from outside the window.

#include "TForm.h"
#include "ui_Unit1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Chooses `code` in the code list as the user would, on the query page, so its change runs
    // the lookup, which also runs when the code is chosen already. The code comes from outside
    // the window (the command line, another start).
    void chooseCode(const QString &code);

    void ComboBoxChange(TObject *Sender);
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Label5Click(TObject *Sender);
    void Label6Click(TObject *Sender);
};

extern TForm1 *Form1;
