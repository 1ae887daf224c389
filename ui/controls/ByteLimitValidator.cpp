// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ByteLimitValidator.h"

namespace hushline::ui {

namespace {

// Length in UTF-16 units of the character that ends just before `end`.
int CharacterBefore(const QString& text, int end) {
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate()) return 2;
    return 1;
}

}  // namespace

ByteLimitValidator::ByteLimitValidator(int maxBytes, QObject* parent) : QValidator(parent), m_nMaxBytes(maxBytes) {}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
    qsizetype excess = input.toUtf8().size() - m_nMaxBytes;
    if (excess <= 0) return Acceptable;
    pos = qBound(0, pos, static_cast<int>(input.size()));
    // What was inserted ends at the cursor: cut back from there, whole characters at a
    // time, in one removal.
    int from = pos;
    while (excess > 0 && from > 0) {
        const int length = CharacterBefore(input, from);
        from -= length;
        excess -= input.mid(from, length).toUtf8().size();
    }
    input.remove(from, pos - from);
    pos = from;
    // Not enough before the cursor: the end goes.
    int end = static_cast<int>(input.size());
    while (excess > 0 && end > 0) {
        const int length = CharacterBefore(input, end);
        end -= length;
        excess -= input.mid(end, length).toUtf8().size();
    }
    input.truncate(end);
    pos = qMin(pos, end);
    return Acceptable;
}

}  // namespace hushline::ui
