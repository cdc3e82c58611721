#pragma once
// The .json files of the folder that are not rounds, each with its reason.

#include "result_files.h"

#include <QTableWidget>

namespace fd::results {

class UnreadableList : public QTableWidget {
    Q_OBJECT
public:
    explicit UnreadableList(QWidget* parent = nullptr);
    void fill(const std::vector<ResultFile>& files);
    // The tab's title: «Не прочитаны», with their number where there are any.
    QString title() const;
};

} // namespace fd::results
