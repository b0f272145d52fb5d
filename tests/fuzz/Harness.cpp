// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"
#include "../Run.h"
#include "../RunCompare.h"

#include "core/TextRoutines.h"
#include "form/BatchRetrieval.h"
#include "form/HeadlessWindow.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace {
// The abort is what makes a broken rule count as a failure, both under the fuzzer and in a replay.
// The detail is cut to 400 characters, as a map or solution can be long.
[[noreturn]] void broken(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, qPrintable(detail.left(400)));
    std::abort();
}

void check(bool ok, const char* what, const QString& detail = {}) {
    if (!ok)
        broken(what, detail);
}

// Rows of equal length, every one followed by CR LF.
void checkMapText(const QString& text, const char* box) {
    if (text.isEmpty())
        return;
    check(text.endsWith(QStringLiteral("\r\n")), box, text);
    // The text ends with CR LF, so the split leaves an empty last piece, which is no row:
    // "ab\r\ncd\r\n" gives "ab", "cd" and "".
    QStringList rows = text.split(QStringLiteral("\r\n"));
    rows.removeLast();
    for (const QString& row : rows) {
        check(row.size() == rows.first().size(), box, text);
        // The split takes whole CR LF pairs only; a CR or LF standing alone stays inside a row and
        // is caught here.
        check(!row.contains(u'\r') && !row.contains(u'\n'), box, text);
    }
}

int countOf(const QString& text, const QString& characters) {
    int n = 0;
    for (QChar c : text)
        n += characters.contains(c) ? 1 : 0;
    return n;
}

// The solution as the intake leaves it: spaces trimmed, trailing line breaks removed.
QString intake(const QString& text) {
    // Spaces go first and are not trimmed again, so a space uncovered by dropping the line breaks
    // stays.
    QString s = trimSpaces(text);
    while (!s.isEmpty() && (s.back() == u'\r' || s.back() == u'\n'))
        s.chop(1);
    return s;
}

// Expects a finished run in a window still open. With userTyped the solution box may hold the text
// typed mid-run, so it is not compared with the pasted one.
void checkRun(const HeadlessWindow& w, const QString& pasted, bool userTyped) {
    for (Label l : {Label::lblEndsWithPush, Label::lblWithinHeight, Label::lblWithinWidth,
                    Label::lblValidSolution}) {
        const QString v = w.caption(l);
        check(v.isEmpty() || v == u"YES" || v == u"NO", "verdict", v);
    }
    checkMapText(w.text(TextBox::txtUsedMap), "used map");
    checkMapText(w.text(TextBox::txtCleanMap), "clean map");
    checkMapText(w.text(TextBox::txtSolvedMap), "solved map");
    // An empty caption converts to 0, so a run that shows no counts passes as 0 and 0.
    const int errors = w.caption(Label::lblSolErrors).toInt();
    const int corrections = w.caption(Label::lblCorrections).toInt();
    check(errors >= corrections, "errors below corrections");
    check(w.isVisible(Button::cmdRetrieve) && !w.isVisible(Button::cmdSlowDown), "buttons");
    const QString mismatch = resultMismatch(w);
    check(mismatch.isEmpty(), "result", mismatch);
    // What follows holds for a valid solution only; an invalid run may leave boxes off their
    // goals.
    if (w.caption(Label::lblValidSolution) != u"YES")
        return;
    check(errors == corrections, "valid with uncorrected errors");
    const QString clean = w.text(TextBox::txtCleanMap);
    // A box on a goal counts on both sides: "$.*" has two boxes and two goals.
    check(countOf(clean, QStringLiteral("$*")) == countOf(clean, QStringLiteral(".*+")),
          "boxes and goals", clean);
    check(countOf(clean, QStringLiteral("@+")) == 1, "one man", clean);
    const QString solved = w.text(TextBox::txtSolvedMap);
    check(!solved.contains(u'$') && !solved.contains(u'.'), "solved", solved);
    if (userTyped)
        return;
    const QString expected = intake(pasted);
    const QString shown = w.text(TextBox::txtSolution);
    // Equal lengths also keep the index into expected within range below.
    check(shown.size() == expected.size(), "solution length", shown);
    // A letter may differ only by being lowered: "R" may be shown as "r", but "r" never as "R".
    for (qsizetype i = 0; i < shown.size(); ++i)
        check(shown[i] == expected[i] ||
                  (expected[i] != asciiLower(expected[i]) && shown[i] == asciiLower(expected[i])),
              "solution letters", shown);
}

struct Input {
    uint8_t flags = 0;
    QString factor;
    QString solution;
};

Input decode(const uint8_t* data, size_t size) {
    Input in;
    // Too short for both header bytes: the run gets no flags and empty texts. Past this point size
    // - 2 cannot wrap around.
    if (size < 2)
        return in;
    in.flags = data[0];
    // Capped by the bytes there are: a length byte of 13 asks for 13 % 8 = 5, but an input of 4
    // bytes has only 2 left to give.
    const size_t factorLength = std::min<size_t>(data[1] % 8, size - 2);
    in.factor =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 2), qsizetype(factorLength));
    const uint8_t* rest = data + 2 + factorLength;
    const size_t restSize = size - 2 - factorLength;
    // Two bytes make one UTF-16 unit, so an odd last byte is dropped: 5 bytes give 2 units.
    if (in.flags & 1)
        in.solution =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(rest), qsizetype(restSize / 2));
    else
        in.solution = QString::fromUtf8(reinterpret_cast<const char*>(rest), qsizetype(restSize));
    return in;
}
} // namespace

// Runs the input through two windows, checks the lazy one against the rules of a run, then holds
// the eager one's captions and texts against it, and last the batch retrieval against its result.
void fuzzOne(const uint8_t* data, size_t size) {
    const Input in = decode(data, size);
    const auto policy =
        (in.flags & 2) ? HeadlessWindow::Policy::AlwaysYes : HeadlessWindow::Policy::AlwaysNo;
    const bool midRunEvents = in.flags & (8 | 16 | 32);

    // Drawn when shown, and drawn at every step pause. A user's actions in the pauses see
    // every step drawn, as they would at a paced run.
    HeadlessWindow lazy, eager;
    eager.setDrawEveryStep(true);
    lazy.setDrawEveryStep(midRunEvents);
    for (HeadlessWindow* w : {&lazy, &eager}) {
        w->setPausesWait(false); // the fuzzer explores factors without waiting for them
        w->load();
        w->setPolicy(policy);
        w->typeSolution(in.solution);
        w->typeSlowDown(in.factor);
        w->setPendingEventsHook([w, flags = in.flags] {
            if (flags & 8)
                w->typeSolution(QStringLiteral("typed"));
            if (flags & 16)
                w->clickSlowDown();
            // Closes at the third call, with the run already under way; a run with fewer calls
            // keeps its window open.
            if ((flags & 32) && w->pendingEventsCalls() == 3)
                w->close();
        });
    }
    // Without user actions the eager window keeps a hook that does nothing and the lazy one has
    // none; both must still come out the same.
    if (!midRunEvents)
        lazy.setPendingEventsHook({});
    const int presses = (in.flags & 4) ? 2 : 1;
    // A second press starts from whatever the first run left in the window.
    for (int i = 0; i < presses; ++i) {
        lazy.clickRetrieve();
        eager.clickRetrieve();
    }
    // Tests the flag, not whether the close took place, so a run too short to be closed goes
    // unchecked too.
    if (in.flags & 32)
        return; // a closed window shows nothing more
    checkRun(lazy, in.solution, in.flags & 8);
    for (int i = 0; i < LabelCount; ++i)
        check(lazy.caption(labelAt(i)) == eager.caption(labelAt(i)), "lazy caption",
              nameOf(labelAt(i)));
    for (int i = 0; i < TextBoxCount; ++i)
        check(lazy.text(textBoxAt(i)) == eager.text(textBoxAt(i)), "lazy text",
              nameOf(textBoxAt(i)));
    check(lazy.messageBoxes().size() == eager.messageBoxes().size(), "questions");
    // The batch gets neither mid-run actions nor a second press, so only a single undisturbed run
    // compares with it.
    if (midRunEvents || presses != 1)
        return;
    // The batch's own retrieval gives the window's result, or leaves a valid run to it.
    thread_local BatchRetrieval batch; // reused, as each thread of the command line reuses its own
    // The batch outlives this call, so anything an earlier input left in it takes part here;
    // repeating a failure may need the inputs before it.
    const RunResult* lean =
        batch.retrieve(in.solution, policy == HeadlessWindow::Policy::AlwaysYes);
    const RunResult& form = lazy.form().result();
    if (!lean)
        check(form.valid, "batch retrieval left an invalid run to the window", in.solution);
    else
        check(runDifference(*lean, form, false).isEmpty(), "batch retrieval",
              runDifference(*lean, form, false) + QStringLiteral(" for ") + in.solution);
}
