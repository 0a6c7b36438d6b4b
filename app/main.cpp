// The program's entry: one copy per session, then the main window until it closes.

#include "SingleInstance.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    // A second copy, or one that cannot make the guard, ends at once and shows nothing.
    if (claimSingleInstance("title") != InstanceClaim::First)
        return 0;

    TApplication application(argc, argv);
    Application->Initialize();
    Application->Title = QStringLiteral("Tessaryn查询");
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
