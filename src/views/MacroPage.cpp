#include "views/MacroPage.h"

void MacroPage::DescribeControls(pages::ControlTable& table) {
    (void)table;  // no controls yet
}
