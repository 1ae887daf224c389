// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CEnhancedListItem.h"

#include "ui/controls/CEnhancedListCtrl.h"

namespace hushline::ui {

// Rows compare through the list that holds them, so one outside a CEnhancedListCtrl has no sort
// rule and is never less than another.
CEnhancedListItem::CEnhancedListItem() : QTreeWidgetItem(UserType) {}

CEnhancedListItem::~CEnhancedListItem() = default;

bool CEnhancedListItem::operator<(const QTreeWidgetItem& other) const {
    const auto* list = qobject_cast<const CEnhancedListCtrl*>(treeWidget());
    return list != nullptr && list->CompareRows(*this, other) < 0;
}

}  // namespace hushline::ui
