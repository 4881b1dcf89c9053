#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"
#include "platform/application.h"

int main(int argc, char* argv[])
{
    platform::Application Application(argc, argv);

    Unit_mirabund::TForm1 Form1;
    UnitmainLizenz::TFormLizenz FormLizenz(Form1);
    Form1.set_licence_window(FormLizenz);

    return Application.run(Form1);
}
