#pragma once
// Where the atlas's data comes from, with the credit and licence each source asks for: what the
// Settings window lists. Plain data, in the order shown.

#include <vector>

#include <QString>

namespace ui {

struct DataSource {
    QString title;    // what the app shows from it
    QString origin;   // who made it, and where it is published
    QString credit;   // the reference to cite, when the source asks for one
    QString licence;
};

const std::vector<DataSource>& dataSources();

}  // namespace ui
