// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CAboutDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>

#include <string>
#include <type_traits>

#include "BuildSettings.h"
#include "res/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/DialogPainter.h"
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

CAboutDlg::CAboutDlg(Launcher& launcher, QWidget* parent) : QDialog(parent), m_launcher(launcher) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (const res::DialogTemplate* dialog = res::FindDialogTemplate(res::kDialogAbout)) {
        setWindowTitle(QString::fromUtf8(dialog->caption));
        const DialogBuilder builder(*dialog);
        builder.Build(*this);
        setFixedSize(builder.ClientSize());
    }
    DoDataExchange();
    for (int id : kTransparentLabels) {
        if (QWidget* label = Control(id)) DialogPainter::DrawTransparent(*label);
    }
    // Blue after the link has chosen its colour, so it stays blue under the mouse too.
    if (m_lnkWebsite != nullptr) m_lnkWebsite->SetParentColourHandler([](ColorRef /*chosen*/) { return kLinkBlue; });
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange() {
    auto bind = [this](auto*& member, int id) { DialogBuilder::Bind(*this, member, id); };
    m_lnkWebsite = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdWebsiteLink);
    bind(m_lblHeading, res::kIdAboutHeading);
    bind(m_lblProductTitle, res::kIdProductTitle);
    bind(m_lblEditionVersion, res::kIdEditionVersion);
    bind(m_lblSupportContact, res::kIdSupportContact);
}

QWidget* CAboutDlg::Control(int id) const {
    return DialogBuilder::Control(*this, id);
}

int CAboutDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CAboutDlg::OnInitDialog() {
    m_headingFont = QFont(QStringLiteral("Tahoma"));
    m_headingFont.setPixelSize(12);
    m_headingFont.setWeight(QFont::Bold);
    m_headingFont.setStyleStrategy(QFont::PreferAntialias);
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

void CAboutDlg::paintEvent(QPaintEvent* event) { DialogPainter::Paint(*this, m_background, event->region()); }

void CAboutDlg::keyPressEvent(QKeyEvent* event) {
    // With no button to press, Enter closes the box as its OK.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace hushline::ui
