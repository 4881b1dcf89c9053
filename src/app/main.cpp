#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"
#include "platform/application.h"
#include "platform/fonts.h"

#include <QIcon>
#include <QPixmap>

#include "mainicon.xpm"

int main(int argc, char* argv[])
{
    platform::Application Application(argc, argv);
    Application.setWindowIcon(QIcon(QPixmap(mainicon_xpm)));
    // Both windows use this font; as the default it is loaded once, before any control exists.
    Application.setFont(platform::design_font(platform::sans_serif, 11));

    Unit_mirabund::TForm1 Form1;
    UnitmainLizenz::TFormLizenz FormLizenz(&Form1);
    Application.set_main_window(&Form1);
    Form1.set_lizenz_fenster(&FormLizenz);

    Form1.show();
    return Application.exec();
}
