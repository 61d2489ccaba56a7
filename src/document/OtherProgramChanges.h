#pragma once

#include "platform/FileStamp.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TDocument;
class TFileWatch;
class TPlatform;

// What another program does to the document's file, and what the user is asked about it. The
// file is judged by its stamp against the one the document took as it read or last wrote it, so
// that the document's own saves never count; the file is looked at, never read.
//
// The rules, each a plain call, so that they hold without a window or an event loop:
// - A change is asked about once, in an active window: when the window is activated, or when the
//   watch sees it while the window is active. The user rereads the file or keeps the text; a file
//   gone is told of, and the text counts as changed from then on, so that the save prompts guard it.
// - While the document's file is read or written, or a question about it is open (Working), nothing
//   is asked: the events that a progress window or a question serve may bring a check, which runs
//   once the outermost such work is done, after the event that ended it.
// - Once the user kept the text against a change, later changes wait while the window stays
//   active, so that a file written every second does not ask every second: they are asked about
//   when the window is left and activated again, and Save asks before writing over them.
// - The document reading or writing its file, or becoming new, starts afresh.
class TOtherProgramChanges : public QObject {
    Q_OBJECT

public:
    enum class TFileChange { None, Changed, Gone };
    // Runs the work after the current event: a zero timer in the program, a queue in tests.
    using TPost = std::function<void(std::function<void()>)>;

    // The questions are the platform's, owned by the window, which owns this too, and captioned
    // with the caption.
    TOtherProgramChanges(TDocument& document, TPlatform& platform, QWidget* owner, QString caption, TPost post);
    ~TOtherProgramChanges() override;

    // Reads the document's file again, as Open does, when the user asks for it.
    std::function<void()> Reread;

    // The window was activated, or left for another one.
    void Activated();
    void Deactivated();
    // The watch saw the file or its folder touched.
    void Touched();
    // Asked before the document's text is written to the path: false when that is the document's
    // own file, another program changed it since, and the user keeps that program's text.
    bool MayOverwrite(const QString& path);

    // The document's file is read or written, or asked about, while the returned object lives.
    class TWork {
    public:
        explicit TWork(TOtherProgramChanges& changes);
        ~TWork();
        TWork(const TWork&) = delete;
        TWork& operator=(const TWork&) = delete;

    private:
        TOtherProgramChanges& changes_;
    };
    [[nodiscard]] TWork Working() { return TWork(*this); }

    // What another program did to the file since the document read or last wrote it; None for an
    // untitled document.
    TFileChange FileChange() const;

private:
    void Check();
    void DocumentFileChanged();
    // The user is asked about, or told of, the file as it stands now, once.
    bool Noticed() const;
    void Notice();
    bool AskToReread();
    void TellGone();

    TDocument& document_;
    TPlatform& platform_;
    QWidget* owner_;
    QString caption_;
    TPost post_;
    // Made for the first file: a document that never has one holds none of the system's watches.
    TFileWatch* watch_ = nullptr;
    // The file as the user last heard of it.
    std::optional<TFileStamp> noticed_;
    bool active_ = false;
    bool kept_ = false;
    // How deep the work on the file is nested, and whether a check came meanwhile.
    int working_ = 0;
    bool checkPending_ = false;
};
