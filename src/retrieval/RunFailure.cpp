#include "retrieval/RunFailure.h"
#include "core/MorvalenState.h"

QString failureReason(const RunFailure& failure) {
    switch (failure.kind) {
    case FailureKind::None:
        return {};
    case FailureKind::NoFinalPush:
        return QStringLiteral("does not end with a push");
    case FailureKind::TooLong:
        return QStringLiteral("too long: %1 letters (at most %2)")
            .arg(failure.length)
            .arg(LongestSolution);
    case FailureKind::BadSymbol: {
        const QChar c = failure.letter;
        const QString shown = c.isPrint()
                                  ? QString(c)
                                  : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        return QStringLiteral("'%1' is not one of l u r d L U R D").arg(shown);
    }
    case FailureKind::ManBeyondGrid:
        return QStringLiteral("the man would come from beyond the grid");
    case FailureKind::ManFromBox:
        return QStringLiteral("the man would come from a box");
    case FailureKind::BoxBeyondGrid:
        return QStringLiteral("no box can stand beyond the grid");
    case FailureKind::NoBoxAhead:
        return QStringLiteral("push with no box ahead");
    case FailureKind::TooLarge:
        return QStringLiteral("the level grows beyond 100 x 100");
    }
    return {};
}
