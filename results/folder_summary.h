#pragma once
// The lines under the filters: the class's figures over the rounds shown
// («Учеников: 3, раундов: 4, закончили: 2», in red what does not fit and the
// files not read), and a note where this computer does not see the folder or
// cannot put a round in it.

#include "class_results.h"
#include "folder_access.h"

#include <QWidget>

class QLabel;

namespace fd::results {

class FolderSummary : public QWidget {
    Q_OBJECT
public:
    explicit FolderSummary(QWidget* parent = nullptr);

    // `shown` out of the folder's `all` rounds, with `unreadable` files that are not rounds.
    void showFigures(const std::vector<const RoundRow*>& shown, int all, int unreadable,
                     fd::platform::FolderAccess access);
    // Empty for a folder this computer can put a round in.
    void showFolderNote(const QString& folder, fd::platform::FolderAccess access);
    // The figures as one plain line, for the printed page.
    QString figures() const;

private:
    QLabel* summary_;
    QLabel* folderNote_;
};

} // namespace fd::results
