// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidgetItem>

namespace hushline::ui {

// A row of a CEnhancedListCtrl. It orders itself by the list's shared sort state, so that
// the view's own sorting (which keeps selection and focus with their rows) sorts the way
// the list's sort kinds say.
class CEnhancedListItem : public QTreeWidgetItem {
public:
    CEnhancedListItem();
    ~CEnhancedListItem() override;

    bool operator<(const QTreeWidgetItem& other) const override;
};

}  // namespace hushline::ui
