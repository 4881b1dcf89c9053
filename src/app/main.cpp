#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"
#include "platform/application.h"

#include <QIcon>
#include <QPixmap>

#include "mainicon.xpm"

int main(int argc, char* argv[])
{
    platform::Application Application(argc, argv);
    Application.setWindowIcon(QIcon(QPixmap(mainicon_xpm)));

    Unit_mirabund::TForm1 Form1;
    UnitmainLizenz::TFormLizenz FormLizenz(&Form1);
    Application.set_main_window(&Form1);
    Form1.set_licence_window(&FormLizenz);

    Form1.show();
    Application.run();
}
