#pragma once
// One installment plan: an item sold to a customer for a price, an advance, and the financed rest
// paid in equal installments at a weekly, fortnightly, daily or monthly rhythm; and one scheduled
// installment of it. The same plan is read from every form it travels in: the device's copy and
// the mirror document (the full JSON), the local table's row (the same keys), and the backend's
// row, whose columns hold only part of the plan and whose notes carry the rest in a data block.
// Amounts are paisa; the schedule's items add up exactly to the financed amount.
#include "core/utils/money.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace tv {

class CellColumns;
class SqliteCells;

// While one lives on a thread, the plans read there make each distinct date text into its time
// once: a list of plans repeats its dates, and each local time made costs a look at the zone's
// rules. Scopes nest; each read of a list opens one for that read alone.
class InstallmentReadScope {
public:
    InstallmentReadScope();
    ~InstallmentReadScope();
    InstallmentReadScope(const InstallmentReadScope&) = delete;
    InstallmentReadScope& operator=(const InstallmentReadScope&) = delete;

    struct Dates;

private:
    std::unique_ptr<Dates> m_dates;
    Dates* m_outer;
};

struct InstallmentScheduleItem {
    int installmentNumber = 1;
    QDateTime dueDate{};
    Money amount{};
    bool isPaid = false;
    std::optional<QDateTime> paidDate{};
    // The part of `amount` received so far.
    Money paidAmount{};
    std::optional<QString> paymentMethod{};
    std::optional<QString> receiptNumber{};
    std::optional<QString> notes{};

    static std::optional<InstallmentScheduleItem> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    // What is still open of it: its amount less what was received, never below zero.
    Money openAmount() const;
    // Not paid and due before the start of `today`.
    bool isOverdue(const QDate& today) const;
    bool isOverdue() const;
};

struct InstallmentModel {
    static inline const QString kActive = QStringLiteral("active");
    static inline const QString kCompleted = QStringLiteral("completed");
    static inline const QString kCancelled = QStringLiteral("cancelled");
    static inline const QString kMonthly = QStringLiteral("monthly");
    static inline const QString kWeekly = QStringLiteral("weekly");
    static inline const QString kBiWeekly = QStringLiteral("bi_weekly");
    static inline const QString kDaily = QStringLiteral("daily");
    // The item a plan made without one is sold as.
    static inline const QString kDefaultItem = QStringLiteral("Installment Item");

    QString id{};
    QString businessId{};
    std::optional<QString> customerId{};
    std::optional<QString> customerName{};
    std::optional<QString> customerPhone{};
    std::optional<QString> itemName{};
    // The full price, the advance included.
    Money totalAmount{};
    Money downPayment{};
    Money financedAmount{};
    int installmentCount = 1;
    // What one installment comes to as the screens show it; the schedule's items carry the exact
    // shares of the financed amount (see installment_schedule.h).
    Money amountPerInstallment{};
    int paidCount = 0;
    // Installment payments only: the advance is `downPayment`.
    Money paidAmount{};
    QDateTime startDate{};
    std::optional<QDateTime> nextDueDate{};
    QString frequency = kMonthly;
    std::optional<QString> guarantorName{};
    std::optional<QString> guarantorPhone{};
    bool reminderEnabled = false;
    // The plain notes: never the data block.
    std::optional<QString> notes{};
    QString status = kActive;
    QList<InstallmentScheduleItem> schedule{};
    QDateTime createdAt{};

    // Reads any of the plan's forms (the JSON, the local row as a map, the backend row with its
    // notes block). Fails (the reason in error) when "id" or "business_id" is not a text or a key
    // holds a value of the wrong kind.
    static std::optional<InstallmentModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // The local row read from its cells by the same rules, with no map of the row: the columns
    // read, in their order, and the plan of one row.
    static QList<QByteArray> cellColumns();
    static std::optional<InstallmentModel> fromCells(const SqliteCells& cells, const CellColumns& at, QString* error = nullptr);
    // The same plan with its schedule left out when reading the schedule's text is all that is
    // left to do: that text is then in scheduleText (else it is empty and the plan is whole), and
    // `schedule = scheduleOfText(text)` makes the plan fromCells reads. The schedules, most of a
    // row's reading, can so be read on other threads than the one stepping the rows.
    static std::optional<InstallmentModel> fromCellsLeavingSchedule(const SqliteCells& cells, const CellColumns& at, QByteArray* scheduleText,
                                                                    QString* error = nullptr);
    static QList<InstallmentScheduleItem> scheduleOfText(QByteArrayView utf8);
    // The 23 keys in their order: the device copy's, the mirror's and the local row's form, with
    // the plain notes and the effective schedule as "schedule_json" text.
    QJsonObject toJson() const;
    // The notes text the backend row carries: the plain notes, a line feed, and the block of the
    // fields the backend has no columns for (paid progress and paid slots included).
    static QString encodeEmbeddedNotes(const InstallmentModel& plan);

    // `schedule` when it holds items, else the generated one.
    QList<InstallmentScheduleItem> effectiveSchedule() const;
    QList<InstallmentScheduleItem> generateDefaultSchedule() const;

    // Nothing left to collect: marked "completed", or the advance and the payments cover the total.
    bool isComplete() const;
    // Today is the local calendar date of the application clock. A complete plan is never overdue.
    bool isOverdue() const;
    int daysOverdue() const;
    int daysUntilDue() const;
    // What the customer still owes: total less the advance and the installments paid, never below zero.
    Money remainingAmount() const;
    // The advance and the installments paid.
    Money collectedAmount() const;
    int remainingCount() const;
    // 0 … 1: what was collected (the advance included) over the total.
    double progressPercent() const;
    QDateTime endDate() const;
};

} // namespace tv
