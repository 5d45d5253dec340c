#pragma once
// The shift register of the active business: its shifts, newest opening first, kept in the local
// table (the sync queue carries them to the backend) and in the cloud mirror's list. Every counter
// sees every shift, but a counter books only into the shift it opened itself: its active shift is
// the one whose id it remembers, so two counters never rewrite the same row.
#include "features/pos/models/pos_shift_model.h"

#include "core/offline/local_unit_of_work.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMetaObject>

#include <optional>

namespace tv {

class AppContext;
class ProviderScope;
struct InvoiceModel;

class PosShiftsNotifier : public StateNotifier<QList<PosShiftModel>> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("pos_shifts");
    static inline const QString kDomain = QStringLiteral("pos_shifts");
    // The preference that remembers the id of the shift this device opened, per business.
    static inline const QString kOpenShiftKeyPrefix = QStringLiteral("tv_pos_open_shift_");
    // Said to the screens; the details go to the log.
    static inline const QString kNotStored = QStringLiteral("The shift could not be saved on this PC. Please try again.");
    static inline const QString kNoOpenShift = QStringLiteral("No shift is open on this counter.");
    static inline const QString kBillsUnread = QStringLiteral("The shift's bills could not be read. Please try again.");

    // Loads now and after each reset; empties on a business switch; reloads when the mirror
    // announces the domain or "all".
    explicit PosShiftsNotifier(AppContext& context, QObject* parent = nullptr);
    ~PosShiftsNotifier() override;

    // The local rows, then the mirror's list. For one id the copy further along wins: a closed
    // shift over an open one, else the later change stamp (the row's local change time, the
    // record's "updated_at"); without two stamps to compare the later source wins.
    QCoro::Task<> loadShifts(bool pullCloud = true);

    // The open shift this device opened, while the list holds it open; a shift opened on
    // another counter is never this device's.
    std::optional<PosShiftModel> activeShift() const;
    std::optional<PosShiftModel> shiftById(const QString& id) const;

    // A new shift of this device, or the one it already has open. None when no business is
    // active, the opening cash is below 0 or the shift could not be stored (reason in lastError).
    QCoro::Task<std::optional<PosShiftModel>> openShift(QString cashierName, QString registerName, Money openingCash);
    // Books a sale or a return into this device's open shift; false when there is none or the
    // change could not be stored.
    QCoro::Task<bool> recordTransaction(bool isReturn, QString paymentMethod, Money amount, std::optional<Money> paidAmount = std::nullopt);
    // Cash put into ("cash_in") or taken out of ("cash_out") the drawer; false when refused (no
    // open shift, an amount not above 0, another type) or not stored.
    QCoro::Task<bool> addCashDrop(QString reason, QString type, Money amount);
    // Closes this device's open shift with the counted cash and, when given, the count of each
    // note (note value → count); none without an open shift or when not stored. The refunds its
    // bills show (computeShiftEffectiveReturns) become its returns, so the expected cash and the
    // difference stored are those the dialog showed.
    QCoro::Task<std::optional<PosShiftModel>> closeShift(QString note, QMap<int, int> denominations, Money closingCash);

    // Where the paid part of a credit or partial payment went: the drawer, or a bank account.
    enum class PaidInto { drawer, bank };
    // A bill's paid part went to a bank when the bill names an account other than cash in hand.
    static PaidInto paidIntoOf(const InvoiceModel& bill);
    // The shift as a sale or return changes it: a return adds to the returns; a sale adds by its
    // method ("cash", "card", and to online any method naming a bank, "online", a wallet or a
    // cheque), any other method
    // its paid amount (none: nothing paid) to cash, or to online when it went into a bank, and
    // the rest, not below 0, to credit. Only cash counts towards the drawer.
    static PosShiftModel withTransaction(PosShiftModel shift, bool isReturn, const QString& paymentMethod, Money amount,
                                         std::optional<Money> paidAmount, PaidInto paidInto = PaidInto::drawer);
    // Exactly what withTransaction added, taken back: the shift as if the bill was never sold.
    static PosShiftModel withoutTransaction(PosShiftModel shift, bool isReturn, const QString& paymentMethod, Money amount,
                                            std::optional<Money> paidAmount, PaidInto paidInto = PaidInto::drawer);
    // The changed shift's row update with its queued change, for an action that stores it with
    // its own rows; once stored, the list shows it and the mirror's list takes it (not awaited).
    LocalUnitOfWork shiftWrites(const PosShiftModel& changed);
    // The cash a return hands back, booked as a return into this device's open shift in the
    // return's own transaction; nothing when no shift is open or nothing is handed back.
    WritesAlongside returnWrites(QString paymentMethod, Money refund);
    // The extra an exchange takes at the counter, booked as a sale paid by the bill's method into
    // this device's open shift in the exchange's own transaction; nothing when no shift is open or
    // nothing is taken.
    WritesAlongside exchangeWrites(QString paymentMethod, Money collected);

    const QString& lastError() const { return m_lastError; }
    void dispose();

private:
    void resetForBusinessSwitch();
    QString rememberedShiftId() const;
    bool rememberShift(const QString& businessId, const std::optional<QString>& shiftId);
    // Replaces the shift in the list (or adds it), newest opening first.
    void place(const PosShiftModel& shift);
    void mirrorWithoutWaiting(const PosShiftModel& shift);
    // Stores the changed shift through shiftWrites; false (reason in lastError) when not stored.
    QCoro::Task<bool> saveShift(PosShiftModel changed, QString operation);

    AppContext& m_context;
    // The business the list belongs to.
    QString m_businessId;
    QString m_lastError;
    QMetaObject::Connection m_mirrorChanges;
    quint64 m_generation = 0;
};

PosShiftsNotifier& posShiftsProvider(ProviderScope& scope);
PosShiftsNotifier& posShiftsProvider();

} // namespace tv
