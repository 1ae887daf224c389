#include <QApplication>

#include "platform/SystemPaths.h"
#include "ui/main/CRavelinDlg.h"

namespace {

// The application: it runs the main window once and then lets the process end.
class CRavelinApp {
public:
    // Always false: there is no message loop after the main window has closed.
    bool InitInstance() {
        hushline::ui::CRavelinDlg dialog(hushline::SystemPaths::Production());
        dialog.DoModal();
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CRavelinApp theApp;
    theApp.InitInstance();
    return 0;
}
