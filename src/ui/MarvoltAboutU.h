#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TMarvoltAbout;
}
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Names the product and its version.
class TMarvoltAbout : public QWidget {
    Q_OBJECT

public:
    explicit TMarvoltAbout(QWidget* owner);
    ~TMarvoltAbout() override;

    QLabel* StaticText1;
    QLabel* Image1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

    void BitBtn1Click();

private:
    std::unique_ptr<Ui::TMarvoltAbout> ui_;
};

// The newest About window.
extern TMarvoltAbout* MarvoltAbout;
