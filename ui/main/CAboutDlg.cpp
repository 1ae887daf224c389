// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CAboutDlg.h"

#include <QLabel>

#include <string>

#include "BuildSettings.h"
#include "res/ResourceIds.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/ListSetUp.h"
#include "ui/main/Launcher.h"

namespace hushline::ui {

namespace {
constexpr ColorRef kLinkBlue = Rgb(0, 0, 255);

// The labels drawn straight onto the background: the support contact, the notice line
// (where the template has one), the heading, the product title, edition and version, and
// the web-site link.
constexpr int kTransparentLabels[] = {res::kIdSupportContact, res::kIdNoticeLine,   res::kIdAboutHeading,
                                      res::kIdProductTitle,   res::kIdEditionVersion, res::kIdWebsiteLink};
}  // namespace

CAboutDlg::CAboutDlg(Launcher& launcher, QWidget* parent) : ShadedDialog(parent), m_launcher(launcher) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    BuildFromTemplate(res::kDialogAbout, Frame::FixedSize);
    DoDataExchange();
    DrawTransparent(kTransparentLabels);
    // Blue after the link has chosen its colour, so it stays blue under the mouse too.
    if (m_lnkWebsite != nullptr) m_lnkWebsite->SetParentColourHandler([](ColorRef /*chosen*/) { return kLinkBlue; });
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange() {
    m_lnkWebsite = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdWebsiteLink);
    Bind(m_lblHeading, res::kIdAboutHeading);
    Bind(m_lblProductTitle, res::kIdProductTitle);
    Bind(m_lblEditionVersion, res::kIdEditionVersion);
    Bind(m_lblSupportContact, res::kIdSupportContact);
}

int CAboutDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CAboutDlg::OnInitDialog() {
    m_headingFont = ListSetUp::DialogFont(12, QFont::Bold, "Tahoma");
    m_lblHeading->setFont(m_headingFont);

    m_lblProductTitle->setText(QString::fromUtf8(kProductTitle));
    m_lblSupportContact->setText(QStringLiteral(HUSHLINE_SUPPORT_CONTACT));
    SetUpLinks();
    return true;
}

void CAboutDlg::SetUpLinks() {
    m_lnkWebsite->setText(QStringLiteral(HUSHLINE_MAKER_SITE_NAME));
    m_lnkWebsite->SetUrl(HUSHLINE_PRODUCT_PAGE);
    m_lnkWebsite->SetOpener([this](const std::string& address) { OpenInBrowser(address, m_launcher); });
    m_lnkWebsite->SetColours(kLinkBlue, m_lnkWebsite->HoverColour());
}

bool CAboutDlg::OnEnter() {
    accept();
    return true;
}

}  // namespace hushline::ui
