#pragma once
// The log of scan-code payments (jxc_wxfk) as the back office reviews it: the records of a period,
// found by sale number or operator and by wallet, and the deletion of a single log record. The sale
// and its payments are never touched here.
#include "datasource.h"
#include <QString>

enum class WalletKind { All, Weixin, Alipay };

// The records whose wx_time lies in the period ("yyyy-MM-dd" days, the last one whole), whose sale
// number or operator contains the key (bound, % and _ taken as typed), of the wallet (Weixin also
// takes records without a trade type), newest first. Fields: id, gl_djh, auth_code, je (yuan),
// trade_type, wx_flag, mch_create_ip, wx_time, a_name, err_msg, transaction_id, out_transaction_id,
// and hidden: out_trade_no, tkje (refund in yuan), service, err_code, mch_id, time_end.
DataSource OnlinePayRecordsSource(const QString& from, const QString& to, const QString& key,
                                  WalletKind wallet);
// Removes the one log record.
void DeleteOnlinePayRecord(qint64 id);
