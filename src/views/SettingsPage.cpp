#include "views/SettingsPage.h"

void SettingsPage::DescribeControls(pages::ControlTable& table) {
    (void)table;  // no controls yet
}
