// Command and change-target handlers registered in the command table. Each lives in the file of
// its subsystem; this header only lets the table name them.
#pragma once
#include "engine/statement.h"

namespace vesko {

// A registered command whose subsystem is not built yet.
void CmdNotAvailable(StatementRecord& record, ExecContext& context);

// Program loading (program_commands.cpp).
void CmdReference(StatementRecord& record, ExecContext& context);  // 参照
void CmdRunScript(StatementRecord& record, ExecContext& context);  // 実行
void CmdRunText(StatementRecord& record, ExecContext& context);    // 日本語処理

// Dispatch (dispatch.cpp).
void CmdOrder(StatementRecord& record, ExecContext& context);      // 命令
void CmdUse(StatementRecord& record, ExecContext& context);        // 利用
void SetStartupSetting(StatementRecord& record, ExecContext& context);  // 起動時設定は…

// Errors (errors.cpp).
void SetErrorMode(StatementRecord& record, ExecContext& context);  // エラーは…

// Variables (variable_commands.cpp).
void CmdPut(StatementRecord& record, ExecContext& context);        // 入れ
void CmdAdd(StatementRecord& record, ExecContext& context);        // 足せ
void CmdSubtract(StatementRecord& record, ExecContext& context);   // 引け
void CmdSwap(StatementRecord& record, ExecContext& context);       // 交換
void CmdCalculate(StatementRecord& record, ExecContext& context);  // 計算
void SetLocalNames(StatementRecord& record, ExecContext& context); // ここだけの変数は…

// Procedures (procedures.cpp).
void SetProgressProcedure(StatementRecord& record, ExecContext& context);  // 処理状況は…

// Switch and jumps (control_flow.cpp).
void CmdSwitch(StatementRecord& record, ExecContext& context);  // 分岐
void CmdJump(StatementRecord& record, ExecContext& context);    // 飛べ
void CmdAboutEnd(StatementRecord& record, ExecContext& context);  // ついて終わり

// Loops (loop_commands.cpp).
void CmdLoop(StatementRecord& record, ExecContext& context);   // 繰り返
void CmdLeave(StatementRecord& record, ExecContext& context);  // 抜ける

// Strings (library/string_functions.cpp).
void CmdReplace(StatementRecord& record, ExecContext& context);  // 置き換え

// Library calls (engine/library_calls.cpp).
void CmdDeclare(StatementRecord& record, ExecContext& context);      // 宣言
void CmdCallLibrary(StatementRecord& record, ExecContext& context);  // 呼び出せ

// Dictionaries and structures (library/structures.cpp).
void CmdDictSave(StatementRecord& record, ExecContext& context);  // 辞書保存
void CmdDictInit(StatementRecord& record, ExecContext& context);  // 辞書初期化

// Messages between programs (system/messaging.cpp).
void CmdStart(StatementRecord& record, ExecContext& context);  // 開始
void CmdSend(StatementRecord& record, ExecContext& context);   // 送信

// Execution control (execution_control.cpp).
void CmdEnd(StatementRecord& record, ExecContext& context);            // 終了
void CmdWaitForEvents(StatementRecord& record, ExecContext& context);  // 待機
void CmdWait(StatementRecord& record, ExecContext& context);           // 待て
void CmdYield(StatementRecord& record, ExecContext& context);          // 休憩
void CmdReport(StatementRecord& record, ExecContext& context);         // 報告
void CmdPause(StatementRecord& record, ExecContext& context);          // 一時停止

// Power (system/power.cpp).
void CmdRestart(StatementRecord& record, ExecContext& context);      // 再起動
void CmdLogOff(StatementRecord& record, ExecContext& context);       // ログオフ
void CmdForcedLogOff(StatementRecord& record, ExecContext& context); // 強制終了
void CmdSuspend(StatementRecord& record, ExecContext& context);      // スタンバイ

// Lists and tables (library/list_functions.cpp).
void CmdSort(StatementRecord& record, ExecContext& context);  // 並び替え

// Text files (library/text_files.cpp).
void CmdSave(StatementRecord& record, ExecContext& context);        // 保存
void CmdAppendSave(StatementRecord& record, ExecContext& context);  // 追加保存
void CmdOpen(StatementRecord& record, ExecContext& context);        // 開け
void CmdRestore(StatementRecord& record, ExecContext& context);     // 復元

// File system (library/file_system.cpp).
void CmdAssociate(StatementRecord& record, ExecContext& context);         // 関連づけ
void CmdMove(StatementRecord& record, ExecContext& context);              // 移動
void CmdCopy(StatementRecord& record, ExecContext& context);              // コピー
void CmdDelete(StatementRecord& record, ExecContext& context);            // 削除
void CmdChangeAttributes(StatementRecord& record, ExecContext& context);  // ファイル属性変更
void CmdRename(StatementRecord& record, ExecContext& context);            // 変更
void CmdBackup(StatementRecord& record, ExecContext& context);            // バックアップ
void SetWorkingFolder(StatementRecord& record, ExecContext& context);      // 作業フォルダは…

// Settings (library/settings.cpp).
void CmdSetting(StatementRecord& record, ExecContext& context);       // 設定
void SetSettingsFile(StatementRecord& record, ExecContext& context);  // 設定ファイルは…

// Pattern matching (library/patterns.cpp).
void CmdPatternSearch(StatementRecord& record, ExecContext& context);    // パターン検索
void CmdPatternSubmatch(StatementRecord& record, ExecContext& context);  // パターンサブマッチ

// Archives (library/archives.cpp).
void CmdCompress(StatementRecord& record, ExecContext& context);  // 圧縮
void CmdExtract(StatementRecord& record, ExecContext& context);   // 解凍

// Launching programs (system/launch.cpp).
void CmdLaunch(StatementRecord& record, ExecContext& context);         // 起動
void CmdLaunchAndWait(StatementRecord& record, ExecContext& context);  // 起動して待

// Network (library/network.cpp).
void CmdDownload(StatementRecord& record, ExecContext& context);  // ダウンロード
void CmdUpload(StatementRecord& record, ExecContext& context);    // アップロード

// Windows (objects/window_commands.cpp).
void CmdShow(StatementRecord& record, ExecContext& context);  // 表示

}  // namespace vesko
