#pragma once

#include "core/LineBreaks.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A plain model of the editor's text, its undo history and its modified flag, for tests that
// predict what a run of commands leaves. The text is UTF-8 with the line breaks of its file, and
// positions are bytes of it, as the editor's are. Each text has the style of the line breaks that
// are added to it, as each of the editor's Scintilla documents has.
//
// Undo takes back what Scintilla counts as one step, so the model merges edits as Scintilla
// does: a typed character right after the one typed before, and a one-character removal next to
// the one removed before, join the last step; a group (cut, paste, a deleted selection) is a step
// of its own that nothing joins, and nothing joins a step across the save point. A group also
// marks the place in the history where it began, and the mark stays when Undo takes the group
// away. Without this, Undo after "ab" typed as two commands would take back both letters in the
// editor and only one in the model.
class TTextHistoryModel {
public:
    const std::string& Text() const { return current_.text; }
    TLineBreak LineBreak() const { return current_.lineBreak; }

    // Unmodified only where the file was last written or read, with nothing changed outside the
    // history since.
    bool Modified() const { return current_.changedOutsideHistory || current_.savePoint != current_.history.size(); }
    // How many times another whole text took the text's place (Replace all and its Undo).
    std::size_t WholeTextChanges() const { return wholeTextChanges_; }

    // A new document, or one just read: no history and nothing set aside.
    void Reset(std::string text, TLineBreak lineBreak = TLineBreak::CrLf)
    {
        current_ = TText{std::move(text), lineBreak};
        setAside_.clear();
    }

    // One typed character (a line break in the text's style).
    void Type(std::size_t position, const std::string& bytes) { Record({true, position, bytes}); }

    // One character removed by Delete or Backspace.
    void RemoveCharacter(std::size_t position, std::size_t length)
    {
        Record({false, position, current_.text.substr(position, length)});
    }

    // Cut, paste or delete of a selection: what it removes, then what it inserts, as one step.
    void Group(std::size_t start, std::size_t end, const std::string& inserted)
    {
        std::vector<TEdit> edits;
        if (end > start)
            edits.push_back({false, start, current_.text.substr(start, end - start)});
        if (!inserted.empty())
            edits.push_back({true, start, inserted});
        // Even an empty group leaves its marks: the next edit starts a step.
        current_.joinRefused = true;
        if (edits.empty())
            return;
        ForgetSavePointBeyond();
        for (const TEdit& edit : edits)
            Apply(edit);
        current_.history.push_back({std::move(edits), true});
    }

    // Replace all, and every change made to the whole text at once: the new text, with its style
    // of line breaks, stands in with no history of its own; the old one, with its history and
    // style, waits for Undo.
    void ReplaceWholeText(std::string text, TLineBreak lineBreak)
    {
        ++wholeTextChanges_;
        setAside_.push_back(std::move(current_));
        current_ = TText{std::move(text), lineBreak};
        current_.changedOutsideHistory = true;
    }

    // A change beside the text, such as the encoding a save writes: the document counts as
    // changed whatever Undo takes back.
    void MarkChanged()
    {
        current_.changedOutsideHistory = true;
        for (TText& text : setAside_)
            text.changedOutsideHistory = true;
    }

    void Undo()
    {
        if (current_.history.empty()) {
            if (!setAside_.empty()) {
                ++wholeTextChanges_;
                current_ = std::move(setAside_.back());
                setAside_.pop_back();
            }
            return;
        }
        const TStep step = std::move(current_.history.back());
        current_.history.pop_back();
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit) {
            if (edit->insert)
                current_.text.erase(edit->position, edit->bytes.size());
            else
                current_.text.insert(edit->position, edit->bytes);
        }
        current_.joinRefused = step.joinRefusedBefore;
    }

    // The time-and-date line: outside the history, and added to the texts set aside as well, so
    // that no Undo takes it away.
    void AppendLine(const std::string& line)
    {
        AppendLineTo(current_, line);
        for (TText& text : setAside_)
            AppendLineTo(text, line);
    }

    // The text was written to its file: the texts set aside now differ from the file.
    void MarkSaved()
    {
        current_.savePoint = current_.history.size();
        current_.changedOutsideHistory = false;
        for (TText& text : setAside_)
            text.changedOutsideHistory = true;
    }

private:
    // Bytes inserted or removed at a position.
    struct TEdit {
        bool insert;
        std::size_t position;
        std::string bytes;
    };
    // What one Undo takes back, and whether the place before it refuses to let an edit join the
    // step before.
    struct TStep {
        std::vector<TEdit> edits;
        bool joinRefusedBefore;
    };
    // A text with its own history: the current one, or one that Replace all set aside.
    struct TText {
        std::string text;
        TLineBreak lineBreak = TLineBreak::CrLf;
        std::vector<TStep> history;
        // The history's length when the text matched its file; none once that state is lost.
        std::optional<std::size_t> savePoint = 0;
        bool changedOutsideHistory = false;
        // Where the history stands is marked by a group: the next edit starts a step.
        bool joinRefused = false;
    };

    static void AppendLineTo(TText& text, const std::string& line)
    {
        const bool onEmptyLine = text.text.empty() || text.text.back() == '\n' || text.text.back() == '\r';
        const std::string lineBreak(LineBreakText(text.lineBreak));
        text.text += onEmptyLine ? line + lineBreak : lineBreak + line;
        text.changedOutsideHistory = true;
    }

    static bool Joins(const TEdit& before, const TEdit& edit)
    {
        if (before.insert != edit.insert)
            return false;
        if (edit.insert)
            return edit.position == before.position + before.bytes.size();
        const std::size_t length = edit.bytes.size();
        return (length == 1 || length == 2) &&
               (edit.position + length == before.position || edit.position == before.position);
    }

    // An edit below the save point makes it unreachable.
    void ForgetSavePointBeyond()
    {
        if (current_.savePoint && current_.history.size() < *current_.savePoint)
            current_.savePoint.reset();
    }

    void Apply(const TEdit& edit)
    {
        if (edit.insert)
            current_.text.insert(edit.position, edit.bytes);
        else
            current_.text.erase(edit.position, edit.bytes.size());
    }

    void Record(TEdit edit)
    {
        ForgetSavePointBeyond();
        std::vector<TStep>& history = current_.history;
        const bool joins = !history.empty() && !current_.joinRefused && current_.savePoint != history.size() &&
                           Joins(history.back().edits.back(), edit);
        Apply(edit);
        if (joins)
            history.back().edits.push_back(std::move(edit));
        else
            history.push_back({{std::move(edit)}, current_.joinRefused});
        current_.joinRefused = false;
    }

    TText current_;
    std::vector<TText> setAside_;
    std::size_t wholeTextChanges_ = 0;
};
