#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"
#include "platform/application.h"

#include <QIcon>
#include <QPixmap>

#include <memory>

#include "mainicon.xpm"

int main(int argc, char* argv[])
{
    platform::Application Application(argc, argv);
    Application.setWindowIcon(QIcon(QPixmap(mainicon_xpm)));

    Unit_mirabund::TForm1 Form1;
    // The licence window is made when first opened: most runs never show it.
    std::unique_ptr<UnitmainLizenz::TFormLizenz> FormLizenz;
    Application.set_main_window(&Form1);
    Form1.set_lizenz_fenster([&] {
        if (!FormLizenz)
            FormLizenz = std::make_unique<UnitmainLizenz::TFormLizenz>(&Form1);
        return FormLizenz.get();
    });

    Form1.show();
    return Application.exec();
}
