#pragma once
// Short routines that serve unrelated callers: regions created on the fly, the n-th occurrence of a
// word, the cost price of a goods line, the contract links of documents, the SMS settings, the party
// lists narrowed to the operator's warehouses, and the texts of the payment gateway's requests.
#include "decimal.h"
#include <QString>
#include <QStringList>

class QuerySlot;

// Adds the region to jxc_zone (next code, pinyin short code, not the default) unless a region of
// that name exists; an empty name does nothing.
void AddZoneIfMissing(const QString& zoneName);

// 1-based position of the n-th occurrence of word in text (case-sensitive; occurrences may overlap).
// With fewer occurrences the position of the last one found; 0 with none or n < 1.
int PosN(const QString& word, const QString& text, int n);

// The warehouse's cost price of the goods (kc_cbj), else the catalogue purchase price (g_jj), else 0.
// A stored 0 is a value.
Decimal GetCostPrice(const QString& goodsSn, const QString& warehouseSn);

// The attachment marker of contracts whose file is kept on the remote FTP server.
inline const QString kRemoteAttachment = QStringLiteral("远程FTP服务器");
// Deletes the contract rows of that code and their local attachment file (ht_path + ht_fujian, the
// name it was stored under) when it lies in the program folder's attachment folders ghsht/ or khht/;
// a failure to delete the file is ignored. An attachment on the remote server stays there.
void DeleteContract(const QString& contractSn);
// Ties the contract to a party and a document.
void LinkContract(const QString& contractSn, const QString& partySn, const QString& docNo);

// The SMS settings of jxc_smscs (first row) into the settings cache: signature, gateway account and
// the two message templates; all empty when the table is. The gateway password stays in the table:
// the SMS sender reads it when it sends.
void LoadSmsParams();

// Opens the data module's Q_Ghsxx (suppliers not forbidden, in id order) and Q_Khxx (customers not
// forbidden with their type name as ktname, inner join on the type, in id order). With cs_shtc on and
// an operator of another role than the administrator's, only parties bound to no warehouse ("-1") or
// to a warehouse whose access list holds the operator. Returns the slot opened.
QuerySlot& OpenSupplierListForOperator();
QuerySlot& OpenCustomerListForOperator();

// Writes a byte-order mark and the text as UTF-8 to tmp/<file name> in the program folder (created
// when missing), replacing the file. A name that would leave the folder, or any failure, writes
// nothing and is swallowed: the payment exchange goes on.
void WriteUtf8TempFile(const QString& fileName, const QString& text);
// 32 characters drawn uniformly from 0-9, a-z, A-Z by the system's random generator.
QString RandomNonce();
// name=value items joined with "&", nothing escaped; the caller sorts them.
QString BuildQueryString(const QStringList& items);
// "<xml> " + <name><![CDATA[value]]></name> per "name=value" item + "</xml>", written by an XML
// writer: a value holding "]]>" is split over two sections and cannot add elements.
QString BuildXmlParams(const QStringList& items);
