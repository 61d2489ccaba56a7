/*
 * Builds the About window and shows it from its own constructor, so creating one is enough.
 */
#include "ui/MarvoltAboutU.h"

#include "platform/Application.h"
#include "platform/Handlers.h"
#include "ui/DialogWindow.h"
#include "ui_MarvoltAboutU.h"

TMarvoltAbout* MarvoltAbout = nullptr;

TMarvoltAbout::TMarvoltAbout(QWidget* owner) : QWidget(owner), ui_(std::make_unique<Ui::TMarvoltAbout>())
{
    ui_->setupUi(this);
    StaticText1 = ui_->StaticText1;
    Image1 = ui_->Image1;
    Memo1 = ui_->Memo1;
    BitBtn1 = ui_->BitBtn1;
    ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TMarvoltAbout::BitBtn1Click);
    ShowAsDialogWindow(this, Application()->MainForm());
}

// Defined here because unique_ptr needs the complete form class to delete it, and the header only
// declares that class.
TMarvoltAbout::~TMarvoltAbout() = default;

// Closing only hides the window; it stays until the program ends.
void TMarvoltAbout::BitBtn1Click()
{
    close();
}
