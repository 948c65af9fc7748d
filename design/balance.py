#!/usr/bin/env python3
"""Balance budget of the design tables: one line per chapter.

Reads design/tables/*.tsv (or the folder given as the first argument) and prints, per chapter,
the enemies and their hit points (times the chapter's EnemyHpAdd), the longest the chapter can
last (30 s per wave), the load that puts on a level-1 player, the role level whose damage per
second covers it, the coins needed to reach that level and the coins one clear is worth.

The model is deliberately rough: a level-1 player deals Damage x (100 + AttackSpeed) / 100 a
second, the power meter doubles that against a crowd, and 60 % of the time is spent shooting.
It says where a chapter sits against its neighbours; the headless bot says whether it plays right.

After the budget it lists the house rules of the design that tablegen check does not enforce
(the boss in the last wave, 6 to 12 waves, rising chapter multipliers and role values, coin
ranges with min < max, ranged kinds and their bosses with AttackRange above 6, melee reach at
least the attack range) and exits 1 if one is broken.
"""
import argparse
import concurrent.futures
import csv
import datetime
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile

WAVE_SECONDS = 30
METER_FACTOR = 2.0
SHOOTING_SHARE = 0.6


def load(folder, name):
    with open(os.path.join(folder, name + ".tsv"), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def ints(cell):
    return [int(x) for x in cell.split(";")] if cell not in ("", "NULL") else []


def budget(folder):
    enemies = {int(r["ID"]): r for r in load(folder, "EnemyConfigCfg")}
    waves = {int(r["ID"]): r for r in load(folder, "WaveConfigCfg")}
    levels = [r for r in load(folder, "PlayerUpdateCfg") if r["ID"] == "1"]
    levels.sort(key=lambda r: int(r["Lv"]))

    def dps(row):
        return float(row["Damage"]) * (100 + float(row["AttackSpeed"])) / 100

    base_dps = dps(levels[0])
    cost_to = [0]
    for row in levels:
        cost_to.append(cost_to[-1] + int(row["UpLvCost"]))

    earned = 0.0
    print("chapter waves enemies hit_points max_seconds level1_load role_level cost_to_level coins_per_clear coins_before")
    for chapter in load(folder, "LvConfigCfg"):
        hp_add = float(chapter["EnemyHpAdd"])
        wave_ids = ints(chapter["WaveConfig"])
        count = 0
        hit_points = 0.0
        coins = 0.0
        for wave_id in wave_ids:
            for entry in waves[wave_id]["CfgDetail"].split("|"):
                enemy_id, n = (ints(entry) + [0])[:2]
                enemy = enemies[enemy_id]
                low, high = ints(enemy["CoinRange"])[:2]
                count += n
                hit_points += n * float(enemy["Hp"]) * hp_add
                coins += n * float(enemy["CoinRate"]) * (low + max(high - 1, low)) / 2
        seconds = len(wave_ids) * WAVE_SECONDS
        load_factor = hit_points / (seconds * base_dps * METER_FACTOR * SHOOTING_SHARE)
        level = next((int(r["Lv"]) for r in levels if dps(r) / base_dps >= load_factor), None)
        cost = cost_to[level - 1] if level else None
        print(f"{chapter['ID']:>7} {len(wave_ids):>5} {count:>7} {hit_points:>10.0f} {seconds:>11} "
              f"{load_factor:>11.1f} {level if level else '-':>10} {cost if cost is not None else '-':>13} "
              f"{coins:>15.0f} {earned:>12.0f}")
        earned += coins

    problems = house_rules(enemies, waves, load(folder, "LvConfigCfg"), levels)
    for problem in problems:
        print("rule:", problem)
    return 1 if problems else 0


def house_rules(enemies, waves, chapters, levels):
    problems = []
    previous = None
    for chapter in chapters:
        wave_ids = ints(chapter["WaveConfig"])
        if not 6 <= len(wave_ids) <= 12:
            problems.append(f"chapter {chapter['ID']} has {len(wave_ids)} waves, not 6 to 12")
        bosses = [(i, key) for i, w in enumerate(wave_ids) if w in waves
                  for key in (ints(e)[0] for e in waves[w]["CfgDetail"].split("|"))
                  if key in enemies and enemies[key]["IsBoss"].lower() in ("true", "1")]
        if not bosses or any(i != len(wave_ids) - 1 for i, _ in bosses):
            problems.append(f"chapter {chapter['ID']}: its boss belongs in the last wave and only there")
        if previous:
            for field in ("EnemyHpAdd", "EnemyDamageAdd"):
                if not float(chapter[field]) > float(previous[field]):
                    problems.append(f"chapter {chapter['ID']}: {field} does not rise")
        previous = chapter
    for a, b in zip(levels, levels[1:]):
        for field in ("Hp", "Damage", "AttackSpeed", "UpLvCost"):
            if not float(b[field]) > float(a[field]):
                problems.append(f"role level {b['Lv']}: {field} does not rise")
    for enemy_id, enemy in enemies.items():
        kind = enemy_id % 100
        low, high = (ints(enemy["CoinRange"]) + [0, 0])[:2]
        if not low < high:
            problems.append(f"enemy {enemy_id}: CoinRange needs min < max")
        if kind in (5, 7) and not float(enemy["AttackRange"]) > 6:
            problems.append(f"enemy {enemy_id}: kind {kind} needs an AttackRange above 6")
        if kind in (1, 4, 8, 10) and float(enemy["DamageRange"]) < float(enemy["AttackRange"]):
            problems.append(f"enemy {enemy_id}: a melee DamageRange shorter than its AttackRange misses")
    return problems



# ---- the bot sweep -------------------------------------------------------------------------

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_GAME = os.path.join(REPO, "build", "release", "src", "app", "game")
BEGIN_MARK = "<!-- balance.py --bot: begin (generated; a rerun replaces everything up to the end mark) -->"
END_MARK = "<!-- balance.py --bot: end -->"
# Kind numbers as the report writes them, and short names for the table.
KIND_NAMES = {"1": "grunt", "2": "bomber", "3": "thief", "4": "brute", "5": "ninja", "6": "elephant",
              "7": "miner", "8": "warrior", "9": "charger", "10": "jumper"}


def write_save(folder, chapter, role_level):
    """A played save at the given chapter and role level: props at level 1, no coins to spend,
    the agreement accepted, so the battle starts at once."""
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    db.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT, "
               "CHECK ((ivalue IS NULL) <> (svalue IS NULL)))")
    ints_ = {"Is20221010ver": 1, "RoleId": 1, "CoinCount": 0, "GameLv": chapter, "HasAgreeYSXY": 1,
             "AllowVibrate": 0}
    texts = {"CreateTime": "638000000000000000", "RoleInfo": f"1,{role_level}",
             "MagicInfo": "1,1;2,1;3,1;4,1;5,1"}
    for key, value in ints_.items():
        db.execute("INSERT OR REPLACE INTO settings(key, ivalue, svalue) VALUES(?, ?, NULL)", (key, value))
    for key, value in texts.items():
        db.execute("INSERT OR REPLACE INTO settings(key, ivalue, svalue) VALUES(?, NULL, ?)", (key, value))
    db.commit()
    db.close()


def chapter_kinds(folder):
    """Chapter -> {kind as the report writes it: enemies of that kind in the chapter}."""
    waves = {int(r["ID"]): r for r in load(folder, "WaveConfigCfg")}
    result = {}
    for chapter in load(folder, "LvConfigCfg"):
        kinds = {}
        for wave_id in ints(chapter["WaveConfig"]):
            for entry in waves[wave_id]["CfgDetail"].split("|"):
                enemy_id, n = (ints(entry) + [0])[:2]
                kinds[str(enemy_id % 100)] = kinds.get(str(enemy_id % 100), 0) + n
        result[int(chapter["ID"])] = kinds
    return result


ELEPHANT = "6"


def play(game, chapter, role_level, seed, max_seconds, kinds):
    """One headless bot battle; returns the report's battle (or a note of what went wrong)."""
    with tempfile.TemporaryDirectory(prefix=f"balance-c{chapter}-l{role_level}-s{seed}-") as folder:
        write_save(folder, chapter, role_level)
        report_path = os.path.join(folder, "report.json")
        cmd = [game, "--headless", "--bot", "--seed", str(seed), "--scene", "BattleScene", "--battles", "1",
               "--max-seconds", str(max_seconds), "--data-dir", folder, "--report", report_path]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        run = {"chapter": chapter, "role_level": role_level, "seed": seed}
        try:
            with open(report_path, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError) as e:
            run["error"] = f"exit {done.returncode}, no report ({e}): {done.stderr.strip()[-300:]}"
            return run
        if report.get("errors"):
            run["log_errors"] = report["errors"]
        battles = report.get("battles") or []
        if not battles:
            # The run hit --max-seconds before the battle ended: counted as not won.
            run.update(result="Unfinished", game_seconds=report.get("game_seconds", max_seconds), kills=None,
                       kills_by_kind={}, hurt_by_kind={})
            return run
        b = battles[0]
        if b.get("level") != chapter:
            run["error"] = f"played chapter {b.get('level')} instead of {chapter}"
        run.update(result=b["result"], game_seconds=b["game_seconds"], kills=b["kills"],
                   level_enemies=b["level_enemies"], hp_end=b["player_hp_end"],
                   kills_by_kind=b.get("kills_by_kind", {}), hurt_by_kind=b.get("hurt_by_kind", {}))
        if run["result"] not in ("Success", "Fail"):
            # The elephant eats gems instead of chasing the hero and may wander out of sight, where
            # the bot never looks for it. A run with the hero alive and nothing but elephants left
            # has fought the chapter out: counted as won, and shown apart.
            left = {k: n - run["kills_by_kind"].get(k, 0) for k, n in kinds.items()}
            if run["hp_end"] > 0 and all(n <= 0 for k, n in left.items() if k != ELEPHANT) and left.get(ELEPHANT, 0) > 0:
                run["result"] = "ElephantLeft"
        return run


def parse_list(text):
    values = []
    for part in text.split(","):
        if "-" in part:
            low, high = part.split("-")
            values.extend(range(int(low), int(high) + 1))
        else:
            values.append(int(part))
    return values


def summarise(runs):
    """One table row per chapter and role level."""
    rows = []
    keys = sorted({(r["chapter"], r["role_level"]) for r in runs})
    for chapter, level in keys:
        group = [r for r in runs if r["chapter"] == chapter and r["role_level"] == level and "result" in r]
        if not group:
            continue
        wins = [r for r in group if r["result"] in ("Success", "ElephantLeft")]
        elephant_left = [r for r in group if r["result"] == "ElephantLeft"]
        unfinished = [r for r in group if r["result"] not in ("Success", "Fail", "ElephantLeft")]
        hurt = {}
        for r in group:
            for kind, h in r["hurt_by_kind"].items():
                hurt[kind] = hurt.get(kind, 0.0) + h["damage"]
        hurt_text = ", ".join(f"{KIND_NAMES.get(k, k)} {v / len(group):.0f}"
                              for k, v in sorted(hurt.items(), key=lambda kv: -kv[1])[:4]) or "—"
        kills = [r["kills"] for r in group if r["kills"] is not None]
        enemies = group[0].get("level_enemies")
        rows.append({
            "chapter": chapter, "role_level": level, "runs": len(group), "wins": len(wins),
            "unfinished": len(unfinished), "elephant_left": len(elephant_left),
            "win_time": statistics.median(r["game_seconds"] for r in wins) if wins else None,
            "time": statistics.median(r["game_seconds"] for r in group),
            "kills": statistics.median(kills) if kills else None, "enemies": enemies,
            "hurt": sum(hurt.values()) / len(group), "hurt_text": hurt_text,
        })
    return rows


def needs(rows):
    """Per chapter, the lowest role level of the sweep from which more than half the runs are won,
    at that level and at every level above it (None when the top level tried is not won so)."""
    result = {}
    for chapter in sorted({r["chapter"] for r in rows}):
        ladder = sorted((r for r in rows if r["chapter"] == chapter), key=lambda r: r["role_level"])
        level = None
        for r in reversed(ladder):
            if 2 * r["wins"] <= r["runs"]:
                break
            level = r["role_level"]
        result[chapter] = level
    return result


def markdown(rows, runs, commit, seeds, max_seconds):
    lines = [BEGIN_MARK, "",
             f"Measured {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC on commit {commit} "
             f"with `python3 design/balance.py --bot` (seeds {', '.join(map(str, seeds))}; save at the chapter "
             f"and role level shown, props at level 1; at most {max_seconds} s of game time a run).",
             "",
             "| Chapter | Role level | Won | Median time (won) | Median time (all) | Kills / enemies | "
             "Hurt a run | Hurt most by (hit points a run) |",
             "|---|---|---|---|---|---|---|---|"]
    for r in rows:
        kills = f"{r['kills']:.0f} / {r['enemies']}" if r["kills"] is not None else "—"
        win_time = f"{r['win_time']:.0f} s" if r["win_time"] is not None else "—"
        notes = ([f"{r['elephant_left']} with an elephant left"] if r["elephant_left"] else []) + \
                ([f"{r['unfinished']} unfinished"] if r["unfinished"] else [])
        won = f"{r['wins']}/{r['runs']}" + (f" ({', '.join(notes)})" if notes else "")
        lines.append(f"| {r['chapter']} | {r['role_level']} | {won} | {win_time} | "
                     f"{r['time']:.0f} s | {kills} | {r['hurt']:.0f} | {r['hurt_text']} |")
    lines += ["", "Role level each chapter needs (from it up, more than half the runs won at every level): " +
              ", ".join(f"chapter {c}: {l if l is not None else 'above ' + str(rows[-1]['role_level'])}"
                        for c, l in needs(rows).items()) + ".",
              f"\"Unfinished\" is a run still going after {max_seconds} s of game time with the hero alive; it counts "
              "as not won. A run with \"an elephant left\" had the hero alive and every enemy but an elephant or "
              "two killed at that time: the elephants were away eating gems out of the bot's sight. It counts as "
              "won (the fight is over) and its time is the time limit."]
    problems = [r for r in runs if "error" in r or "log_errors" in r]
    if problems:
        lines.append("")
        for r in problems:
            lines.append(f"- chapter {r['chapter']}, level {r['role_level']}, seed {r['seed']}: "
                         f"{r.get('error') or '; '.join(r['log_errors'])[:200]}")
    lines += ["", END_MARK]
    return "\n".join(lines)


def write_readme(path, block):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if BEGIN_MARK in text and END_MARK in text:
        before = text[:text.index(BEGIN_MARK)]
        after = text[text.index(END_MARK) + len(END_MARK):]
        text = before + block + after
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def bot_sweep(args):
    if not os.access(args.game, os.X_OK):
        print(f"no game at {args.game}: build the release preset first, or name it with --game", file=sys.stderr)
        return 2
    chapters = parse_list(args.chapters)
    levels = parse_list(args.levels)
    seeds = parse_list(args.seeds)
    jobs = max(1, min(args.jobs, 6))
    plan = [(c, l, s) for c in chapters for l in levels for s in seeds]
    commit = subprocess.run(["git", "-C", REPO, "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip() or "unknown"
    print(f"{len(plan)} battles, {jobs} at a time, commit {commit}", file=sys.stderr)
    kinds = chapter_kinds(args.tables)
    runs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play, args.game, c, l, s, args.max_seconds, kinds[c]) for c, l, s in plan]
        for future in concurrent.futures.as_completed(futures):
            run = future.result()
            runs.append(run)
            print(f"chapter {run['chapter']} level {run['role_level']} seed {run['seed']}: "
                  f"{run.get('result', run.get('error'))} {run.get('game_seconds', 0):.0f} s", file=sys.stderr)
    runs.sort(key=lambda r: (r["chapter"], r["role_level"], r["seed"]))
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(runs, f, indent=1)
    block = markdown(summarise(runs), runs, commit, seeds, args.max_seconds)
    print(block)
    if args.write:
        write_readme(args.write, block)
        print(f"table written into {args.write}", file=sys.stderr)
    return 1 if any("error" in r for r in runs) else 0


def main():
    parser = argparse.ArgumentParser(description="Balance budget of the design tables, or (--bot) a sweep of "
                                                 "headless bot battles over chapters x role levels x seeds.")
    parser.add_argument("folder", nargs="?", default=os.path.join(HERE, "tables"),
                        help="table folder of the budget (default design/tables)")
    parser.add_argument("--tables", default=os.path.join(HERE, "tables"),
                        help="tables the game was built from (to tell which enemies a run left alive)")
    parser.add_argument("--bot", action="store_true", help="play the battles instead of the budget")
    parser.add_argument("--game", default=DEFAULT_GAME, help="the game executable (default the release build)")
    parser.add_argument("--chapters", default="1-8", help="chapters, e.g. 1-8 or 1,3,8")
    parser.add_argument("--levels", default="1,2,3,4,5,6,8,10,12,14,16,18,20,22,25,28,30", help="role levels, e.g. 1,5,10 or 1-4")
    parser.add_argument("--seeds", default="1,2,3", help="seeds, e.g. 1,2,3")
    parser.add_argument("--jobs", type=int, default=6, help="battles at a time (at most 6)")
    parser.add_argument("--max-seconds", type=int, default=600,
                        help="game seconds before a run counts as not won (unfinished)")
    parser.add_argument("--write", nargs="?", const=os.path.join(HERE, "README.md"), default=None,
                        help="write the table between its marks in design/README.md (or the file named)")
    parser.add_argument("--json", help="also write every run as JSON to this file")
    args = parser.parse_args()
    return bot_sweep(args) if args.bot else budget(args.folder)


if __name__ == "__main__":
    sys.exit(main())
