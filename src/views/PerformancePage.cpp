#include "views/PerformancePage.h"

void PerformancePage::DescribeControls(pages::ControlTable& table) {
    (void)table;  // no controls yet
}
