#include "platform/Application.h"
#include "ui/MarvoltU.h"

int main(int argc, char* argv[])
{
    // The error display needs the application object, so it stands outside the protected block.
    TApplication application(argc, argv);
    try {
        application.Initialize();
        application.CreateForm(MarvoltMain);
        application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    return 0;
}
