/*
 * Answers Qt's request for the accessible of a TRichEdit with the stock widget one.
 */
#include "widgets/EditorAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* PlainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TRichEdit") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    // Null lets Qt ask the factories installed earlier.
    return nullptr;
}

}  // namespace

void InstallPlainEditorAccessible()
{
    // The initialiser runs once, however many editors are created.
    static const bool installed = (QAccessible::installFactory(PlainAccessible), true);
    Q_UNUSED(installed);
}
