// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace hushline::ui {

// Keeps an edit box's text within a number of UTF-8 bytes, the way the fixed buffers
// behind the box count it. Text that would go over the limit loses the characters just
// typed or pasted (those before the cursor), whole characters at a time, so a UTF-8
// sequence is never cut in half; text set by the program, with the cursor at its end,
// loses its tail.
class ByteLimitValidator final : public QValidator {
    Q_OBJECT

public:
    ByteLimitValidator(int maxBytes, QObject* parent);


    State validate(QString& input, int& pos) const override;

private:
    int m_nMaxBytes;
};

}  // namespace hushline::ui
