#include "Unit1.h"

#include "ReadingLookup.h"
#include "TApplication.h"
#include "WebLinks.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    Loaded({
        {"ComboBoxChange", Handler(&TForm1::ComboBoxChange)},
        {"Button1Click", Handler(&TForm1::Button1Click)},
        {"Button2Click", Handler(&TForm1::Button2Click)},
        {"Button3Click", Handler(&TForm1::Button3Click)},
        {"Label5Click", Handler(&TForm1::Label5Click)},
        {"Label6Click", Handler(&TForm1::Label6Click)},
    });
}

void TForm1::chooseCode(const QString &code)
{
    const int index = ComboBox->findText(code);
    if (index <= 0)
        return;
    // The reading shows on the query page, which the user may have left for the about page.
    PageControl1->setCurrentWidget(TabSheet1);
    if (index != ComboBox->currentIndex())
        ComboBox->setCurrentIndex(index);
    else
        // Asked for by name, the reading is shown afresh even when its code is chosen
        // already: the box may hold the user's typing or an earlier error's emptiness.
        Application->Dispatch(ComboBox->OnChange, ComboBox);
}

// The change of code clicks the hidden query button, whose handler does the lookup.
void TForm1::ComboBoxChange(TObject *)
{
    Button1->Click();
}

void TForm1::Button1Click(TObject *)
{
    reading::showReading(ComboBox->Text(), *Memo_show->Lines);
}

void TForm1::Button2Click(TObject *)
{
    links::openWebPage(links::WebPage::Update, Edit_Softver->Text());
}

void TForm1::Button3Click(TObject *)
{
    Close();
}

void TForm1::Label5Click(TObject *)
{
    links::openWebPage(links::WebPage::OnlineEdition, Edit_Softver->Text());
}

void TForm1::Label6Click(TObject *)
{
    links::openWebPage(links::WebPage::PartnerSite, Edit_Softver->Text());
}
