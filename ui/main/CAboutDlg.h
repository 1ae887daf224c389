// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include "ui/controls/ShadedDialog.h"

class QLabel;

namespace hushline::ui {

class CStaticHyperLink;
class Launcher;

// The About box: product title, edition and version, the support contact and a link to
// the product's web page. It has no buttons; Enter, Esc and the close box close it.
class CAboutDlg : public ShadedDialog {
    Q_OBJECT

public:
    static constexpr const char* kProductTitle = "Tessaly Hushline Enterprise Edition";

    // The link opens the product page through `launcher`.
    explicit CAboutDlg(Launcher& launcher, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Initialises the box and runs it modally; the result means nothing to the caller.
    int DoModal();
    bool OnInitDialog();

protected:
    // With no button to press, Enter closes the box as its OK.
    bool OnEnter() override;

private:
    void DoDataExchange();
    void SetUpLinks();

    Launcher& m_launcher;
    QFont m_headingFont;

    CStaticHyperLink* m_lnkWebsite = nullptr;
    QLabel* m_lblHeading = nullptr;
    QLabel* m_lblProductTitle = nullptr;
    QLabel* m_lblEditionVersion = nullptr;
    QLabel* m_lblSupportContact = nullptr;
};

}  // namespace hushline::ui
