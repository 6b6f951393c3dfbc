#pragma once

#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quilmar::test {

// Runs the steps once the dialog shows modally; they must close it. Steps that open another
// modal dialog arrange for it with whileShown first.
inline void whileShown(QDialog& dialog, std::function<void()> steps) {
    QTimer::singleShot(0, &dialog, [&dialog, steps = std::move(steps)] {
        if (!dialog.isVisible()) {
            // Another window of that name came up: failing beats waiting on it forever.
            ADD_FAILURE() << "the dialog " << dialog.objectName().toStdString() << " did not show";
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown->reject();
            }
            return;
        }
        steps();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog " << dialog.objectName().toStdString() << " is still open";
            dialog.reject();
        }
    });
}

// Clicks the list's entry that reads text, as the user would.
inline void clickListEntry(QListView& list, const QString& text) {
    const QModelIndexList found =
        list.model()->match(list.model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list.scrollTo(found.constFirst());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(found.constFirst()).center());
}

}  // namespace quilmar::test
