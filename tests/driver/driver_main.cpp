#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "driver.h"
#include "platform/application.h"

// The controls need the application object, as in the program: one for the whole run.
int main(int argc, char* argv[])
{
    platform::Application application(argc, argv);
    return driver::finish(doctest::Context(argc, argv).run());
}
