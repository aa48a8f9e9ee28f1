#!/usr/bin/env python3
"""Random scripts of the language's own tokens, and pathological sizes, run through ormica.

token_scripts.py ORMICA [--seed N] [--count N] [--time-limit S] [--memory-mb M] [--jobs J]
                        [--keep DIR] [--only random|sizes]

Each script runs in console mode with a private home, configuration, runtime and temporary folder,
no input, under a time limit and a memory limit. A run fails when the process dies of a signal,
outlives the time limit, or prints a sanitizer report. The same seed makes the same scripts.
Failing scripts are written to --keep (default: the working folder) and listed; exit status 1.
"""
import argparse
import concurrent.futures
import os
import pathlib
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time

PARTICLES = ["を", "に", "へ", "で", "と", "から", "まで", "として", "の", "が", "は", "より", "、", "を、"]
COMMANDS = ["表示", "入れ", "足せ", "引け", "計算", "置き換え", "日本語処理", "Veskに命令", "交換", "並び替え",
            "抜ける", "値で抜ける", "報告", "休憩", "終了"]
FUNCTIONS = ["左", "右", "真ん中", "置き換え", "取り出せ", "探せ", "全角", "半角", "ひらがな", "カタカナ", "書式",
             "文字数", "繰り返せ", "絶対値", "四捨五入", "パーセント", "通貨形式", "区切れ", "繋げろ", "配列数",
             "配列検索", "配列取り出し", "合計", "平均", "バイナリ配列", "符号化", "ＵＲＬ形式", "簡易符号化",
             "パターン置き換え", "パターン検索", "日付計算", "日付形式", "１６進数", "論理積", "判別", "辞書",
             "キャラクタ", "アスキー", "スペース削除", "大文字", "一行だけ", "情報", "ふりがな", "乱数"]
VALUES = ["1", "0", "-3", "2.5", "1e308", "&H10", "（5）", "A", "B", "X", "配列", "辞書1", "「」", "「abc」",
          "「漢字かなカナ」", "「1,2,3」", "「a、b」", "改行", "タブ", "はい", "いいえ", "応答", "エラー番号"]
BRACKETS = ["（", "）", "(", ")", "［", "］", "「", "」"]
OPERATORS = ["＋", "－", "＊", "／", "＾", "％", "￥", "+", "-", "*", "/", "＆", "＝", "＞", "＜", "≠", ","]


def value(rng, depth=0):
    roll = rng.random()
    if depth > 3 or roll < 0.35:
        return rng.choice(VALUES)
    if roll < 0.55:
        return f"{rng.choice(FUNCTIONS)}（{', '.join(value(rng, depth + 1) for _ in range(rng.randint(0, 3)))}）"
    if roll < 0.7:
        return f"{value(rng, depth + 1)}{rng.choice(OPERATORS)}{value(rng, depth + 1)}"
    if roll < 0.8:
        return f"「{value(rng, depth + 1)}［{value(rng, depth + 1)}］」"
    if roll < 0.9:
        return f"（{value(rng, depth + 1)}）"
    # A broken token run: brackets, operators and particles with no grammar at all.
    return "".join(rng.choice(BRACKETS + OPERATORS + PARTICLES + VALUES) for _ in range(rng.randint(1, 8)))


def statement(rng):
    roll = rng.random()
    if roll < 0.3:
        return f"{rng.choice(['A', 'B', 'X', '配列(1)', '辞書1「k」'])}＝{value(rng)}"
    if roll < 0.6:
        parts = [f"{value(rng)}{rng.choice(PARTICLES)}" for _ in range(rng.randint(1, 3))]
        return "".join(parts) + rng.choice(COMMANDS)
    if roll < 0.7:
        return "。".join(statement(rng) for _ in range(rng.randint(2, 3)))
    if roll < 0.8:
        return f"{value(rng)}を表示"
    return "".join(rng.choice(BRACKETS + OPERATORS + PARTICLES + COMMANDS + VALUES) for _ in range(rng.randint(1, 10)))


def block(rng, depth, labels):
    """Lines of statements, もし/繰り返す/分岐 blocks, labels and forward jumps only (so that
    every script ends: loops count to at most three)."""
    lines = []
    for _ in range(rng.randint(1, 6)):
        roll = rng.random()
        if depth < 3 and roll < 0.12:
            lines.append(f"もし　{value(rng)}が　{value(rng)}　なら")
            lines += block(rng, depth + 1, labels)
            if rng.random() < 0.5:
                lines.append("他なら")
                lines += block(rng, depth + 1, labels)
            lines.append("もし終わり")
        elif depth < 3 and roll < 0.22:
            lines.append(f"{rng.randint(0, 3)}回繰り返す")
            lines += block(rng, depth + 1, labels)
            lines.append("繰り返し終わり")
        elif depth < 3 and roll < 0.3:
            lines.append(f"{value(rng)}について分岐")
            for _ in range(rng.randint(1, 3)):
                lines.append(f"{value(rng)}の場合")
                lines += block(rng, depth + 1, labels)
            lines.append("他の場合")
            lines += block(rng, depth + 1, labels)
            lines.append("分岐終わり")
        elif roll < 0.36:
            label = f"L{len(labels)}"
            labels.append(label)
            lines.append(f"{label}へ飛べ")
            lines += block(rng, depth + 1, labels) if depth < 3 else []
            lines.append(f"{label}：")
        elif roll < 0.4:
            lines.append(f"もし　{value(rng)}　なら　{statement(rng)}")
        else:
            lines.append(statement(rng))
    return lines


def random_script(rng):
    lines = block(rng, 0, [])
    if rng.random() < 0.3:
        lines += ["手順は　手順1（P）", f"  {statement(rng)}", "  Pで抜ける", "終わり", f"X＝手順1（{value(rng)}）"]
    return "\r\n".join(lines) + "\r\n"


def sized_scripts():
    """The shapes that once took the evaluator quadratic time, all the stack or all memory."""
    return {
        "amp_chain": "X＝" + "＆" * 40000,
        "amp_join": "X＝" + "＆".join(["「a」"] * 30000),
        "parentheses": "X＝" + "（" * 100000 + "1" + "）" * 100000,
        "parentheses_sum": "X＝" + "（" * 20000 + "1+2" + "）" * 20000,
        "abs_nest": "X＝" + "絶対値（" * 10000 + "1" + "）" * 10000,
        "left_nest": "X＝" + "左（" * 10000 + "「abc」" + ",2）" * 10000,
        "left_wide": "X＝左（" + ",".join(["1"] * 200000) + "）",
        "reading": "X＝ふりがな(繰り返せ(150000,「a」))",
        "run_text_nest": "「" * 10000 + "「x」を表示" + "」を日本語処理" * 10000,
        "command_text_nest": "「" * 10000 + "「x」を表示" + "」をVeskに命令" * 10000,
        "byte_lists": "X＝" + "バイナリ配列（" * 20 + "「a」" + "）" * 20,
        "embedded": "X＝「" + "［A］" * 50000 + "」",
        "quotes": "X＝" + "「" * 50000 + "a" + "」" * 50000,
        "particles": "「a」" + "を" * 50000 + "表示",
        "commas": "X＝" + "、" * 100000,
        "separators": "X＝区切れ（「" + "a," * 100000 + "」,「,」）",
        "unclosed": "X＝a（+1\r\nX＝「/9\r\nX＝" + "（" * 30000 + "+1",
        "percent": "パーセント（1e308）を表示\r\n書式（1e308,「0%」）を表示",
    }


def run(ormica, name, text, args):
    work = pathlib.Path(tempfile.mkdtemp(prefix="vesko-gen."))
    try:
        for folder in ("home", "config", "runtime", "tmp", "run"):
            (work / folder).mkdir()
        (work / "runtime").chmod(0o700)
        script = work / "run" / "script.vsk"
        script.write_bytes(b"\xef\xbb\xbf" + text.encode("utf-8"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=str(work / "home"), XDG_CONFIG_HOME=str(work / "config"),
                   XDG_RUNTIME_DIR=str(work / "runtime"), TMPDIR=str(work / "tmp"), VESKO_CONSOLE="1",
                   VESKO_POWER="dry-run", QT_QPA_PLATFORM="offscreen", http_proxy="http://127.0.0.1:9",
                   https_proxy="http://127.0.0.1:9", ALL_PROXY="http://127.0.0.1:9")
        sanitized = args.sanitized
        if sanitized:
            # Address space means nothing under AddressSanitizer: the resident size is limited.
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + f":hard_rss_limit_mb={args.memory_mb}"

        def limit():
            if not sanitized:
                size = args.memory_mb << 20
                resource.setrlimit(resource.RLIMIT_AS, (size, size))

        started = time.monotonic()
        try:
            done = subprocess.run([ormica, "script.vsk"], cwd=work / "run", env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=args.time_limit,
                                  preexec_fn=limit)
        except subprocess.TimeoutExpired:
            return name, text, f"more than {args.time_limit} s"
        seconds = time.monotonic() - started
        report = done.stderr.decode("utf-8", errors="replace")
        for marker in ("AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"):
            if marker in report:
                lines = [line for line in report.splitlines() if marker in line or "#" in line[:6]]
                return name, text, "sanitizer: " + " | ".join(lines[:6])
        if done.returncode < 0 or done.returncode >= 128:
            return name, text, f"died with status {done.returncode} after {seconds:.1f} s"
        return name, text, None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ormica")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--time-limit", type=float, default=5)
    parser.add_argument("--memory-mb", type=int, default=1024)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", default=".")
    parser.add_argument("--only", choices=["random", "sizes"])
    parser.add_argument("--sanitized", action="store_true", help="ormica is built with AddressSanitizer")
    args = parser.parse_args()
    args.ormica = os.path.abspath(args.ormica)

    scripts = {}
    if args.only != "sizes":
        rng = random.Random(args.seed)
        for i in range(args.count):
            scripts[f"random-{args.seed}-{i}"] = random_script(rng)
    if args.only != "random":
        scripts.update(sized_scripts())

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, text, failure in pool.map(lambda item: run(args.ormica, item[0], item[1], args), scripts.items()):
            if failure:
                kept = pathlib.Path(args.keep) / f"failed-{name}.vsk"
                kept.write_bytes(b"\xef\xbb\xbf" + text.encode("utf-8"))
                failures.append(f"{name}: {failure} (script kept in {kept})")
    print(f"{len(scripts)} scripts, {len(failures)} failed")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
