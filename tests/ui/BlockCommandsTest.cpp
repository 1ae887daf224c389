// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkRows.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqlQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::ReadBytes;
using hushline::test::WriteBytes;

constexpr const char* kUserHosts = "127.0.0.1 localhost\n::1 localhost\n";

// A built-in network's lines as the rewrite writes them: each host of its table after
// "0.0.0.0", followed on Linux by the same host for IPv6.
std::vector<std::string> HostLinesOf(const char* network) {
    const HostTable table = Catalogue::TableFor(network);
    std::vector<std::string> lines;
    for (int i = 0; i < table.count; ++i) {
        lines.push_back(std::string("0.0.0.0 ") + table.entries[i]);
        if (HostLines::PlatformWritesIpv6Lines()) lines.push_back(std::string(":: ") + table.entries[i]);
    }
    return lines;
}

class BlockCommands : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& blocked = {}, bool withHostsFile = true,
               const std::vector<std::pair<std::string, std::string>>& custom = {}) {
        if (withHostsFile) WriteBytes(dir.Paths().hostsFile, kUserHosts);
        PrepareSettings(dir.Paths(), blocked, custom);
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
    }
    void Click(int id) { QTest::mouseClick(ControlOf(*dialog, id), Qt::LeftButton); }
    std::vector<std::pair<int, bool>> ButtonStates() const {
        std::vector<std::pair<int, bool>> states;
        for (int id : {res::kIdRefreshStatus, res::kIdRefresh, res::kIdReport, res::kIdSettings, res::kIdBlock,
                       res::kIdUnblock, res::kIdBlockAll, res::kIdUnblockAll})
            states.emplace_back(id, ControlOf(*dialog, id)->isEnabled());
        return states;
    }
    std::vector<std::string> MessageTexts() const { return messages.recorder.Texts(); }

    TempDir dir;
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
    CEnhancedListCtrl* list = nullptr;
};

// After a change: Refresh, Block and Unblock wait for a new selection; the rest is back.
const std::vector<std::pair<int, bool>> kStatesAfterChange = {
    {res::kIdRefreshStatus, true}, {res::kIdRefresh, false}, {res::kIdReport, true},    {res::kIdSettings, true},
    {res::kIdBlock, false},        {res::kIdUnblock, false}, {res::kIdBlockAll, true}, {res::kIdUnblockAll, true}};

TEST_F(BlockCommands, BlockingOneNetworkTravelsFromTheClickToHostsFileListAndSettings) {
    Start();
    const int facebook = RowNamed(*list, "Facebook");
    SelectRows(*list, {"Facebook"});
    Click(res::kIdBlock);

    // Marked and waiting for the worker, which needs this thread to go on.
    EXPECT_EQ(list->Cell(facebook, kColumnPending), "Blocked");
    EXPECT_EQ(list->Cell(facebook, kColumnStatus), "Not Blocked");
    EXPECT_EQ(ColorsOf(*list, facebook), "black on red");
    EXPECT_EQ(list->FirstSelectedRow(), -1);
    EXPECT_TRUE(ChangeRunning(*dialog));

    ASSERT_TRUE(WaitForWorker(*dialog));
    const std::string hosts = ReadBytes(dir.Paths().hostsFile);
    EXPECT_EQ(hosts.rfind(kUserHosts, 0), 0u) << "the user's lines stay first";
    const std::vector<std::string> facebookLines = HostLinesOf("Facebook");
    EXPECT_EQ(facebookLines.size(), HostLines::PlatformWritesIpv6Lines() ? 134u : 67u);
    EXPECT_EQ(SectionLines(hosts), facebookLines);

    EXPECT_EQ(list->Cell(facebook, kColumnStatus), "Blocked");
    EXPECT_EQ(list->Cell(facebook, kColumnPending), "");
    EXPECT_EQ(ColorsOf(*list, facebook), "red on white");
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 1);
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Twitter"), 0);
    ASSERT_EQ(messages.recorder.messages.size(), 1u);
    EXPECT_EQ(messages.recorder.messages[0].text, kMessageBlockSuccess);
    EXPECT_EQ(messages.recorder.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(ButtonStates(), kStatesAfterChange);
    EXPECT_FALSE(ChangeRunning(*dialog));
    // The model took the change: a refresh shows it again.
    dialog->OnOK();
    EXPECT_EQ(list->Cell(RowNamed(*list, "Facebook"), kColumnStatus), "Blocked");

    SelectRows(*list, {"Facebook"});
    EXPECT_FALSE(ControlOf(*dialog, res::kIdBlock)->isEnabled());
    EXPECT_TRUE(ControlOf(*dialog, res::kIdUnblock)->isEnabled()) << "a new selection brings Unblock back";

    Click(res::kIdUnblockAll);
    for (int row = 0; row < list->RowCount(); ++row) EXPECT_EQ(ColorsOf(*list, row), "black on red") << row;
    EXPECT_TRUE(list->topLevelItem(facebook)->isSelected()) << "Unblock All keeps the selection";
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_TRUE(SectionLines(ReadBytes(dir.Paths().hostsFile)).empty());
    for (int row = 0; row < list->RowCount(); ++row) {
        EXPECT_EQ(list->Cell(row, kColumnStatus), "Not Blocked") << row;
        EXPECT_EQ(list->Cell(row, kColumnPending), "") << row;
        EXPECT_EQ(ColorsOf(*list, row), "black on white") << row;
    }
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 0);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kMessageBlockSuccess, kMessageBlockSuccess}));
}

// Of two custom networks whose names differ only in letter case, the one selected is
// blocked, in the hosts file, the list and settings.db.
TEST_F(BlockCommands, BlockingOneOfTwoNamesThatDifferInLetterCaseBlocksThatOne) {
    Start({}, true, {{"Foo", "foo.example"}, {"FOO", "upper.example"}});
    SelectRows(*list, {"FOO"});
    Click(res::kIdBlock);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(
        SectionLines(ReadBytes(dir.Paths().hostsFile)),
        SectionLines(std::string(HostsSection::kStartMarker) +
                     HostLines::Lines(HostLines::CustomHosts("upper.example"), HostLines::PlatformWritesIpv6Lines()) +
                     "\n" + HostsSection::kEndMarker));
    EXPECT_EQ(list->Cell(RowNamed(*list, "FOO"), kColumnStatus), "Blocked");
    EXPECT_EQ(list->Cell(RowNamed(*list, "Foo"), kColumnStatus), "Not Blocked");
    EXPECT_EQ(hushline::test::Query(dir.Paths().settingsFile, "SELECT Name, Status FROM CustomSites ORDER BY rowid"),
              (hushline::test::Rows{{"Foo", "0"}, {"FOO", "1"}}));
}

TEST_F(BlockCommands, BlockAllFromTheMenuBlocksEveryNetwork) {
    Start();
    MenuActionOf(*dialog, res::kMenuBlockAll)->trigger();
    ASSERT_TRUE(WaitForWorker(*dialog));
    const std::vector<std::string> section = SectionLines(ReadBytes(dir.Paths().hostsFile));
    std::size_t expected = 0;
    for (int i = 0; i < Catalogue::kCount; ++i) expected += HostLinesOf(Catalogue::Name(i)).size();
    EXPECT_EQ(section.size(), expected);
    for (int row = 0; row < list->RowCount(); ++row) EXPECT_EQ(ColorsOf(*list, row), "red on white") << row;
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Sina Weibo"), 1);
}

TEST_F(BlockCommands, BlockWithoutSelectionDoesNothing) {
    Start();
    for (int id : {res::kIdBlock, res::kIdUnblock}) {
        Click(id);
        EXPECT_FALSE(ChangeRunning(*dialog));
    }
    for (int row = 0; row < list->RowCount(); ++row) {
        EXPECT_EQ(list->Cell(row, kColumnPending), "") << row;
        EXPECT_EQ(ColorsOf(*list, row), "black on white") << row;
    }
    EXPECT_EQ(ReadBytes(dir.Paths().hostsFile), kUserHosts);
    EXPECT_TRUE(messages.recorder.messages.empty());
}

TEST_F(BlockCommands, AFailedRewriteLeavesEveryRowAsItWas) {
    struct Case {
        const char* name;
        std::vector<std::string> selected;
        int command;
    };
    const Case cases[] = {
        {"Block Twitter", {"Twitter"}, res::kIdBlock},
        {"Unblock Facebook", {"Facebook"}, res::kIdUnblock},
        {"Unblock All", {}, res::kIdUnblockAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        PrepareSettings(caseDir.Paths(), {"Facebook"});
        HookedMessageOwner caseMessages;
        auto window = StartMainWindow(caseDir.Paths(), &caseMessages, &launcher);  // no hosts file
        ASSERT_NE(window, nullptr);
        CEnhancedListCtrl& rows = NetworkListOf(*window);
        SelectRows(rows, c.selected);
        QTest::mouseClick(ControlOf(*window, c.command), Qt::LeftButton);
        ASSERT_TRUE(WaitForWorker(*window));

        ASSERT_EQ(caseMessages.recorder.messages.size(), 1u);
        EXPECT_EQ(caseMessages.recorder.messages[0].text, kMessageHostsNotFound);
        EXPECT_EQ(caseMessages.recorder.messages[0].icon, MessageIcon::Error);
        for (int row = 0; row < rows.RowCount(); ++row) {
            const bool blocked = rows.Cell(row, kColumnName) == " Facebook";
            EXPECT_EQ(rows.Cell(row, kColumnStatus), blocked ? "Blocked" : "Not Blocked") << row;
            EXPECT_EQ(rows.Cell(row, kColumnPending), "") << row;
            EXPECT_EQ(ColorsOf(rows, row), blocked ? "red on white" : "black on white") << row;
        }
        EXPECT_EQ(StoredStatus(caseDir.Paths().settingsFile, "Facebook"), 1);
        EXPECT_EQ(StoredStatus(caseDir.Paths().settingsFile, "Twitter"), 0);
        EXPECT_TRUE(ControlOf(*window, res::kIdSettings)->isEnabled());
        EXPECT_TRUE(ControlOf(*window, res::kIdBlockAll)->isEnabled());
    }
}

// What a right click on the list showed: nothing, or the menu with its items' states.
struct MenuSeen {
    bool shown = false;
    std::map<int, bool> enabled;
};

MenuSeen RightClick(CRavelinDlg& dialog, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse) {
    auto seen = std::make_shared<MenuSeen>();
    QTimer::singleShot(0, [seen, &dialog] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        seen->shown = true;
        for (int command : {res::kMenuBlock, res::kMenuUnblock, res::kMenuBlockAll, res::kMenuUnblockAll,
                            res::kMenuVisitWebsite})
            seen->enabled[command] = MenuActionOf(dialog, command)->isEnabled();
        menu->close();
    });
    CEnhancedListCtrl& list = NetworkListOf(dialog);
    const QPoint pos(20, 5);
    QContextMenuEvent event(reason, pos, list.viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(list.viewport(), &event);
    QCoreApplication::processEvents();
    return *seen;
}

TEST_F(BlockCommands, TheMenuFollowsTheTopmostSelectedRow) {
    Start({"Facebook", "Tumblr"});
    struct Case {
        std::vector<std::string> selected;
        bool shown;
        bool blockEnabled;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"Facebook"}, true, false},
        {{"Twitter"}, true, true},
        {{"Twitter", "Facebook"}, true, false},  // Facebook is higher up
        {{"Tumblr", "Badoo"}, true, true},       // Badoo is the first row
        {{"YY", "Tumblr"}, true, false},
    };
    for (const Case& c : cases) {
        SelectRows(*list, c.selected);
        const MenuSeen seen = RightClick(*dialog);
        SCOPED_TRACE(c.selected.empty() ? std::string("no selection") : c.selected.front());
        ASSERT_EQ(seen.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(seen.enabled.at(res::kMenuBlock), c.blockEnabled);
        EXPECT_EQ(seen.enabled.at(res::kMenuUnblock), !c.blockEnabled);
        EXPECT_TRUE(seen.enabled.at(res::kMenuBlockAll));
        EXPECT_TRUE(seen.enabled.at(res::kMenuUnblockAll));
        EXPECT_TRUE(seen.enabled.at(res::kMenuVisitWebsite));
        EXPECT_FALSE(RightClick(*dialog, QContextMenuEvent::Keyboard).shown) << "only the mouse opens it";
        // The buttons follow the same row.
        EXPECT_EQ(ControlOf(*dialog, res::kIdBlock)->isEnabled(), c.blockEnabled);
        EXPECT_EQ(ControlOf(*dialog, res::kIdUnblock)->isEnabled(), !c.blockEnabled);
    }
}

TEST_F(BlockCommands, WhileAChangeRunsTheWindowRefusesToCloseAndToReact) {
    Start({}, /*withHostsFile=*/false);  // the rewrite fails and shows its message while busy
    struct Seen {
        bool busy = false;
        bool visibleAfterEscape = false;
        bool visibleAfterCloseBox = false;
        bool menuShown = true;
        bool unblockEnabled = true;
        bool blockEnabled = true;
    } seen;
    messages.onMessage = [&](const std::string& text) {
        if (text != kMessageHostsNotFound) return;
        messages.onMessage = nullptr;
        seen.busy = ChangeRunning(*dialog);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        seen.visibleAfterEscape = dialog->isVisible();
        dialog->close();
        seen.visibleAfterCloseBox = dialog->isVisible();
        SelectRows(*list, {"Twitter"});
        seen.menuShown = RightClick(*dialog).shown;
        seen.blockEnabled = ControlOf(*dialog, res::kIdBlock)->isEnabled();
        seen.unblockEnabled = ControlOf(*dialog, res::kIdUnblock)->isEnabled();
    };
    SelectRows(*list, {"Facebook"});
    Click(res::kIdBlock);
    ASSERT_TRUE(WaitForWorker(*dialog));

    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.visibleAfterEscape);
    EXPECT_TRUE(seen.visibleAfterCloseBox);
    EXPECT_FALSE(seen.menuShown);
    EXPECT_FALSE(seen.blockEnabled) << "the worker disabled the buttons and the selection does not enable them";
    EXPECT_FALSE(seen.unblockEnabled);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kMessageHostsNotFound, kMessageBusy,
                                                        kMessageBusy}));
    EXPECT_EQ(messages.recorder.messages[1].icon, MessageIcon::Warning);

    dialog->close();
    EXPECT_FALSE(dialog->isVisible()) << "once the change is over the window closes";
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(BlockCommands, VisitWebsiteOpensTheNetworksMainSite) {
    Start({}, true, {{"Example", "example.com,sub.example.com"}, {"Ab", "a.b"}});
    struct Case {
        const char* network;
        std::vector<std::string> opened;
    };
    const std::string facebookMain = HostLinesOf("Facebook").front();
    const Case cases[] = {
        {"Facebook", {"http://" + facebookMain.substr(8)}},
        {"Example", {"http://example.com"}},
        {"Ab", {}},  // a website list under 4 characters is not told from a catalogue key
    };
    for (const Case& c : cases) {
        launcher.opened.clear();
        SelectRows(*list, {c.network});
        MenuActionOf(*dialog, res::kMenuVisitWebsite)->trigger();
        EXPECT_EQ(launcher.opened, c.opened) << c.network;
        EXPECT_TRUE(launcher.started.empty());
    }
    list->clearSelection();
    MenuActionOf(*dialog, res::kMenuVisitWebsite)->trigger();
    EXPECT_EQ(launcher.opened, std::vector<std::string>{}) << "without a selection nothing opens";
}

}  // namespace
}  // namespace hushline::ui

namespace hushline::ui {
namespace {

TEST_F(BlockCommands, DestroyingTheWindowWaitsForTheRunningChange) {
    Start();
    SelectRows(*list, {"Facebook"});
    Click(res::kIdBlock);
    ASSERT_TRUE(ChangeRunning(*dialog));
    dialog.reset();  // the destructor waits for the worker and shows its result
    EXPECT_EQ(SectionLines(ReadBytes(dir.Paths().hostsFile)), HostLinesOf("Facebook"));
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kMessageBlockSuccess});
}

}  // namespace
}  // namespace hushline::ui
