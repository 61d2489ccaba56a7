#include "widgets/WordWrapSwitch.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

TWordWrapSwitch::TWordWrapSwitch(QsciScintillaBase* editor) : QObject(editor), editor_(editor)
{
    // The lines shown keep their layouts between paints, which the wrapping check reads.
    editor_->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, static_cast<long>(QsciScintillaBase::SC_CACHE_PAGE));
    // Every paint shows the lines that may need wrapping.
    connect(editor_, &QsciScintillaBase::SCN_PAINTED, this, &TWordWrapSwitch::WrapWhenAShownLineIsTooWide);
}

void TWordWrapSwitch::Set(bool on)
{
    on_ = on;
    Reset();
}

void TWordWrapSwitch::Reset()
{
    editor_->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<long>(QsciScintillaBase::SC_WRAP_NONE));
    // Scintilla hides the horizontal scroll bar itself only while it wraps.
    editor_->SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, on_ ? 0L : 1L);
    if (on_)
        editor_->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0L);
}

void TWordWrapSwitch::WrapWhenAShownLineIsTooWide()
{
    if (!on_ || editor_->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) != QsciScintillaBase::SC_WRAP_NONE ||
        !AShownLineIsTooWide())
        return;
    // Not in the middle of the paint that found the line.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (on_)
                editor_->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE,
                                       static_cast<long>(QsciScintillaBase::SC_WRAP_WORD));
        },
        Qt::QueuedConnection);
}

// Scintilla wraps a line whose text is at least as wide as the room between the margins.
bool TWordWrapSwitch::AShownLineIsTooWide() const
{
    using Base = QsciScintillaBase;
    const long lines = editor_->SendScintilla(Base::SCI_GETLINECOUNT);
    const long first = editor_->SendScintilla(Base::SCI_GETFIRSTVISIBLELINE);
    // One more for a line cut by the bottom edge.
    const long last = std::min(lines - 1, first + editor_->SendScintilla(Base::SCI_LINESONSCREEN));
    // Every line starts at the same x.
    const long start = editor_->SendScintilla(Base::SCI_POINTXFROMPOSITION, 0UL,
                                              editor_->SendScintilla(Base::SCI_POSITIONFROMLINE, first));
    const long room = editor_->viewport()->width() - (start + editor_->SendScintilla(Base::SCI_GETXOFFSET)) -
                      editor_->SendScintilla(Base::SCI_GETMARGINRIGHT);
    for (long line = first; line <= last; ++line) {
        const long end = editor_->SendScintilla(Base::SCI_POINTXFROMPOSITION, 0UL,
                                                editor_->SendScintilla(Base::SCI_GETLINEENDPOSITION, line));
        if (end - start >= room)
            return true;
    }
    return false;
}
