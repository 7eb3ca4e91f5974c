#include "views/KeyPage.h"

void KeyPage::DescribeControls(pages::ControlTable& table) {
    (void)table;  // no controls yet
}
