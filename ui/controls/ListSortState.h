// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline::ui {

// How the lists sort: the column, its sort kind and the direction of the last sort. The
// direction alternates at every header click whichever list is clicked, so the lists of a
// run share one state: the main window owns it and hands it to every list it makes (the
// Settings window's included). A list given none keeps one of its own.
// User-interface thread only.
class ListSortState {
public:
    int Column() const { return m_nColumn; }
    int Kind() const { return m_nKind; }
    bool Ascending() const { return m_bAscending; }

    void Set(int column, int kind, bool ascending) {
        m_nColumn = column;
        m_nKind = kind;
        m_bAscending = ascending;
    }
    // The next direction, for a header click.
    void Alternate() { m_bAscending = !m_bAscending; }

    // The two cells a comparison reads, kept here as the sort works through the rows.
    std::string& FirstText() { return m_strText1; }
    std::string& SecondText() { return m_strText2; }

private:
    int m_nColumn = 0;
    int m_nKind = 0;
    bool m_bAscending = true;
    std::string m_strText1;
    std::string m_strText2;
};

}  // namespace hushline::ui
