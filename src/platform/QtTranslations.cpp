#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt 6 moved the words of the file type column ("Folder", "Drive", "Shortcut")
// from the file dialog's context into QAbstractFileIconProvider's, while
// Russian catalogues of Qt 6.4, such as Debian's qtbase_ru, still hold them only
// under the file dialog's: they are looked up there.
class TMovedContextTranslator : public QTranslator {
public:
    TMovedContextTranslator(const QTranslator& catalogue, QObject* parent)
        : QTranslator(parent), catalogue_(catalogue)
    {
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return catalogue_.translate("QFileDialog", sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return catalogue_.isEmpty(); }

private:
    const QTranslator& catalogue_;
};

}  // namespace

void InstallQtTranslations(QCoreApplication& application)
{
    auto* catalogue = new QTranslator(&application);
    if (!catalogue->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    // Installed first, so that it is asked last: a catalogue that has the words
    // under their own context answers for itself.
    application.installTranslator(new TMovedContextTranslator(*catalogue, catalogue));
    application.installTranslator(catalogue);
}
