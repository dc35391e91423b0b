#pragma once
// Express carriers (jxc_kdgs) and the waybills written for them (jxc_kdd). A waybill is printed on
// the carrier's pre-printed form from the template "kd" + carrier code under report/; a waybill
// written for a sale keeps the sale's number and is the one waybill of that sale.
#include "decimal.h"
#include "messages.h"
#include "reportdata.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

inline const QString kNewCarrierItem = QStringLiteral("增加新公司.....");
inline const QString kAllCarriersItem = QStringLiteral("所有公司");
inline const QString kCarrierNameText = QStringLiteral("公司名称必须填写！");
inline const QString kCarrierDeleteText = QStringLiteral("您确定要删除该公司信息吗！");
inline const QString kWaybillDeleteText = QStringLiteral("您确定要删除当前信息吗！");
inline const QString kWaybillNoCarrierText = QStringLiteral("请选择快递公司！");
inline const QString kWaybillNumberText = QStringLiteral("重量和运费必须是数字！");
// The row set every carrier template prints from.
inline const QString kWaybillSet = QStringLiteral("frxDBDataset1");

struct Carrier {
    QString sn, name;
};
// Every carrier in id order.
QList<Carrier> Carriers();
// The carrier list's statement: kg_sn, kg_name in id order.
QString CarrierListSql();
// The carrier's name; empty when there is none of that code.
QString CarrierName(const QString& sn);
// The add-carrier dialog: the next code and the cleaned name; the new code in *sn.
Outcome AddCarrier(const QString& name, QString* sn = nullptr);
// The carrier list's "修改": the carrier keeps its code and gets the cleaned name.
Outcome RenameCarrier(const QString& sn, const QString& name);
// The carrier's row goes; its waybills and template file stay.
void DeleteCarrier(const QString& sn);
// The carrier's template: "kd1002" for carrier 1002.
QString CarrierTemplate(const QString& sn);

// One waybill, every column as the entry shows it.
struct Waybill {
    qint64 id = 0;
    QString carrierSn, carrierName, number, date;
    Decimal weight, freight;
    QString sender, origin, senderCompany, senderAddress, senderPhone, senderMobile, senderZip;
    QString receiver, destination, receiverCompany, receiverAddress, receiverPhone, receiverMobile,
        receiverZip;
    QString note, saleNo, operatorName;
};

// The list: waybills of carriers that still exist, dated within the period, containing the text in
// the number, the names, the phones or the addresses; carrier "-1" or empty for every carrier.
struct WaybillQuery {
    QString sql;
    QVariantList params;
};
WaybillQuery WaybillSearch(const QDate& from, const QDate& to, const QString& carrierSn, const QString& text);
// The same filter, counted and summed per carrier and receiving company.
WaybillQuery WaybillSummary(const QDate& from, const QDate& to, const QString& carrierSn,
                            const QString& text);

// A waybill by id; id 0 when there is none.
Waybill ReadWaybill(qint64 id);
// The waybill written for the sale; id 0 when there is none.
Waybill WaybillOfSale(const QString& saleNo);
// A new waybill for the sale: receiver and freight from the sale and its customer. Nothing of the
// sale (and freight 0) when there is no sale of that number.
Waybill ReceiverOfSale(const QString& saleNo);

// Saves the waybill: id 0 appends (with its sale number), otherwise the row of that id is rewritten
// (its sale number kept). Refuses a missing required field or carrier before anything is written.
struct WaybillSaved {
    Outcome outcome;
    qint64 id = 0; // the row written
};
Outcome CheckWaybill(const Waybill& w);
WaybillSaved SaveWaybill(const Waybill& w, const QString& operatorName);
void DeleteWaybill(qint64 id);

// Exactly the waybill of that id with every column and the carrier's kg_name, for its template.
ReportDataSet WaybillPrintSet(qint64 id);
// The rows of a list as the carrier template's row set (the preview of the list's focused row).
ReportDataSet WaybillPrintSet(const QList<qint64>& ids);

struct Receiver {
    QString receiver, destination, company, address, phone, mobile, zip;
    QString search; // what the filter looks in, one text
};
// The distinct receivers of earlier waybills, at most 100.
QList<Receiver> RecentReceivers();
// Customers not barred, in id order, as receivers (contact, region, name, address, phone).
QList<Receiver> CustomerReceivers();
