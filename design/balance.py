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


# What "a chapter needs role level L" means (design/README.md, "How to read it"): the chapter is
# won in at least WIN_SHARE of the runs at L and at every role level above L that the sweep tried,
# and at least MIN_RUNS runs were played at each of them. A clear step from chapter c - 1 to c: c
# played at the level c - 1 needs is won in at most GAP_SHARE of its runs.
WIN_SHARE = (3, 4)   # 6 of 8
GAP_SHARE = (1, 4)   # 2 of 8
MIN_RUNS = 8


def share_at_least(wins, runs, share):
    return wins * share[1] >= share[0] * runs


def needs(rows):
    """Per chapter: {"level": the lowest role level of the sweep won in at least WIN_SHARE of the
    runs there and at every level above (None when the top level tried is not), "dips": levels
    below it that were won so too (the win share is not monotonic around the edge), "thin": levels
    from one below the edge up with fewer than MIN_RUNS runs}."""
    result = {}
    for chapter in sorted({r["chapter"] for r in rows}):
        ladder = sorted((r for r in rows if r["chapter"] == chapter), key=lambda r: r["role_level"])
        edge = None
        for i in range(len(ladder) - 1, -1, -1):
            if not share_at_least(ladder[i]["wins"], ladder[i]["runs"], WIN_SHARE):
                break
            edge = i
        level = ladder[edge]["role_level"] if edge is not None else None
        below = ladder[:edge] if edge is not None else ladder
        dips = [r["role_level"] for r in below if share_at_least(r["wins"], r["runs"], WIN_SHARE)]
        start = max(0, (edge if edge is not None else len(ladder)) - 1)
        thin = [r["role_level"] for r in ladder[start:] if r["runs"] < MIN_RUNS]
        result[chapter] = {"level": level, "dips": dips, "thin": thin}
    return result


def ladder_problems(rows, need=None):
    """What breaks "every later chapter needs more than the one before", as lines of text: a chapter
    not won at the top level tried, a need not above the chapter before, a step that is not clear
    (the chapter won in more than GAP_SHARE of the runs at the level the chapter before needs, or
    not played there), a win share that dips below the edge, too few runs at the edge."""
    need = need if need is not None else needs(rows)
    at = {(r["chapter"], r["role_level"]): r for r in rows}
    problems = []
    for chapter, n in need.items():
        if n["level"] is None:
            problems.append(f"chapter {chapter}: not won in {WIN_SHARE[0]} of {WIN_SHARE[1]} runs at the top level tried")
        if n["dips"]:
            problems.append(f"chapter {chapter}: won so at level {', '.join(map(str, n['dips']))} below its need "
                            f"{n['level']}: the win share is not monotonic there (noise or too coarse a ladder)")
        if n["thin"]:
            problems.append(f"chapter {chapter}: fewer than {MIN_RUNS} runs at level {', '.join(map(str, n['thin']))} "
                            "around its edge")
        before = need.get(chapter - 1)
        if before is None or before["level"] is None or n["level"] is None:
            continue
        if not n["level"] > before["level"]:
            problems.append(f"chapter {chapter} needs level {n['level']}, not more than chapter {chapter - 1} "
                            f"({before['level']})")
            continue
        step = at.get((chapter, before["level"]))
        if step is None:
            problems.append(f"chapter {chapter}: not played at level {before['level']} (chapter {chapter - 1}'s need), "
                            "so its step is not measured")
        elif step["wins"] * GAP_SHARE[1] > GAP_SHARE[0] * step["runs"]:
            problems.append(f"chapter {chapter}: won {step['wins']}/{step['runs']} at level {before['level']} "
                            f"(chapter {chapter - 1}'s need): not a clear step (at most {GAP_SHARE[0]} of "
                            f"{GAP_SHARE[1]})")
    return problems


def seeds_text(seeds):
    """1, 2, 3, 5 -> "1-3, 5"."""
    parts, seeds = [], sorted(set(seeds))
    for s in seeds:
        if parts and parts[-1][1] == s - 1:
            parts[-1][1] = s
        else:
            parts.append([s, s])
    return ", ".join(str(a) if a == b else f"{a}-{b}" for a, b in parts)


def provenance_text(runs):
    """Where the runs were played: the commits, and whether the tables were committed there."""
    sources = sorted({(r.get("commit", "unknown"), bool(r.get("tables_uncommitted")), r.get("config_matches"))
                      for r in runs})
    texts = []
    for commit, dirty, matches in sources:
        text = f"commit {commit}" + (" with design/tables changed and not yet committed" if dirty else "")
        if matches is False:
            text += " (and a build whose Config.data was not made from those tables)"
        texts.append(text)
    return "; ".join(texts)


def runs_text(rows):
    """", 8 to 24 runs a point (the Won column)" when the points differ in runs."""
    counts = sorted({r["runs"] for r in rows})
    return f", {counts[0]} to {counts[-1]} runs a point as the Won column shows" if len(counts) > 1 else ""


def markdown(rows, runs, max_seconds):
    seeds = [r["seed"] for r in runs]
    lines = [BEGIN_MARK, "",
             f"Measured {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC on {provenance_text(runs)} "
             f"with `python3 design/balance.py --bot` (seeds {seeds_text(seeds)}{runs_text(rows)}; save at the chapter "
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
    need = needs(rows)
    top = max(r["role_level"] for r in rows)
    lines += ["", f"Role level each chapter needs (won in at least {WIN_SHARE[0]} of {WIN_SHARE[1]} runs there and "
              "at every level above it): " +
              ", ".join(f"chapter {c}: {n['level'] if n['level'] is not None else 'above ' + str(top)}"
                        for c, n in need.items()) + "."]
    problems = ladder_problems(rows, need)
    lines += ["", "The ladder: " + ("every chapter needs more than the one before, each step clear." if not problems
                                    else "; ".join(problems) + ".")]
    lines += ["", f"\"Unfinished\" is a run still going after {max_seconds} s of game time with the hero alive; it counts "
              "as not won. A run with \"an elephant left\" had the hero alive and every enemy but an elephant or "
              "two killed at that time: the elephants were away eating gems out of the bot's sight. It counts as "
              "won (the fight is over) and its time is the time limit."]
    failed = [r for r in runs if "error" in r or "log_errors" in r]
    if failed:
        lines.append("")
        for r in failed:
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


def provenance(game, tables):
    """The commit, whether design/tables differ from it, and whether the game's Config.data is the one
    tablegen makes of the tables now (None when that cannot be checked)."""
    commit = subprocess.run(["git", "-C", REPO, "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip() or "unknown"
    status = subprocess.run(["git", "-C", REPO, "status", "--porcelain", "--", os.path.relpath(tables, REPO)],
                            capture_output=True, text=True)
    dirty = status.returncode != 0 or bool(status.stdout.strip())
    # The game reads the assets beside its executable, else those of the source tree.
    game = os.path.realpath(game)
    beside = os.path.join(os.path.dirname(game), "assets")
    built = os.path.join(beside if os.path.isdir(beside) else os.path.join(REPO, "assets"), "Config", "Config.data")
    tablegen = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(game))), "tools", "tablegen", "tablegen")
    if not os.access(tablegen, os.X_OK):
        tablegen = os.path.join(REPO, "build", "release", "tools", "tablegen", "tablegen")
    matches = None
    if os.access(tablegen, os.X_OK) and os.path.exists(built):
        with tempfile.TemporaryDirectory(prefix="balance-tables-") as folder:
            fresh = os.path.join(folder, "Config.data")
            if subprocess.run([tablegen, "build", tables, fresh], capture_output=True).returncode == 0:
                with open(fresh, "rb") as a, open(built, "rb") as b:
                    matches = a.read() == b.read()
    return {"commit": commit, "tables_uncommitted": dirty, "config_matches": matches}


def load_runs(paths):
    runs = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            runs.extend(json.load(f))
    return runs


def bot_sweep(args):
    chapters = parse_list(args.chapters) if args.chapters else []
    levels = parse_list(args.levels) if args.levels else []
    seeds = parse_list(args.seeds) if args.seeds else []
    jobs = max(1, min(args.jobs, 6))
    plan = [(c, l, s) for c in chapters for l in levels for s in seeds]
    if plan and not os.access(args.game, os.X_OK):
        print(f"no game at {args.game}: build the release preset first, or name it with --game", file=sys.stderr)
        return 2
    # Earlier runs (--merge) join the table; a point played now replaces the same point loaded.
    runs = {(r["chapter"], r["role_level"], r["seed"]): r for r in load_runs(args.merge or [])}
    if plan:
        where = provenance(args.game, args.tables)
        print(f"{len(plan)} battles, {jobs} at a time, commit {where['commit']}"
              + (", design/tables not committed" if where["tables_uncommitted"] else ""), file=sys.stderr)
        if where["config_matches"] is False:
            print("warning: the build's Config.data is not made from design/tables as they are: rebuild first",
                  file=sys.stderr)
        kinds = chapter_kinds(args.tables)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(play, args.game, c, l, s, args.max_seconds, kinds[c]) for c, l, s in plan]
            for future in concurrent.futures.as_completed(futures):
                run = future.result()
                run.update(where)
                runs[(run["chapter"], run["role_level"], run["seed"])] = run
                print(f"chapter {run['chapter']} level {run['role_level']} seed {run['seed']}: "
                      f"{run.get('result', run.get('error'))} {run.get('game_seconds', 0):.0f} s", file=sys.stderr)
    runs = sorted(runs.values(), key=lambda r: (r["chapter"], r["role_level"], r["seed"]))
    if not runs:
        print("nothing to show: no battles planned and none merged", file=sys.stderr)
        return 2
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(runs, f, indent=1)
    rows = summarise(runs)
    block = markdown(rows, runs, args.max_seconds)
    print(block)
    need = needs(rows)
    print("needs: " + " ".join(f"{c}:{n['level'] if n['level'] is not None else '-'}" for c, n in need.items()),
          file=sys.stderr)
    for problem in ladder_problems(rows, need):
        print("ladder:", problem, file=sys.stderr)
    if args.write:
        write_readme(args.write, block)
        print(f"table written into {args.write}", file=sys.stderr)
    return 1 if any("error" in r for r in runs) else 0


# ---- the campaign ---------------------------------------------------------------------------
# From a fresh save the bot plays battle after battle as a player would: it logs in, buys role and
# prop upgrades on the home screen as the coins allow, and plays the highest chapter open, going
# back to a chapter won before for coins after two losses in a row (one further for each further
# loss).

CAMPAIGN_BEGIN = "<!-- balance.py --campaign: begin (generated; a rerun replaces everything up to the end mark) -->"
CAMPAIGN_END = "<!-- balance.py --campaign: end -->"


def campaign_run(game, seed, battles, max_seconds):
    """One campaign from a fresh save; returns the report's battles (or an error note)."""
    with tempfile.TemporaryDirectory(prefix=f"balance-campaign-s{seed}-") as folder:
        report_path = os.path.join(folder, "report.json")
        cmd = [game, "--headless", "--bot", "--seed", str(seed), "--battles", str(battles),
               "--max-seconds", str(max_seconds), "--data-dir", folder, "--report", report_path]
        done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            with open(report_path, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError) as e:
            return {"seed": seed, "error": f"exit {done.returncode}, no report ({e}): {done.stderr.strip()[-300:]}"}
        return {"seed": seed, "battles": report.get("battles") or [], "save": report.get("save", {}),
                "errors": report.get("errors", [])}


def campaign_summary(run, last_chapter=8):
    """Per chapter: battles played of it, wins, first win (battle number, minutes of that battle,
    role level then), and the campaign's longest run of losses and total coins."""
    chapters = {}
    streak = longest = 0
    coins = 0
    final_win = None
    for i, b in enumerate(run.get("battles", []), start=1):
        ch = b.get("chapter") or b.get("level")
        c = chapters.setdefault(ch, {"played": 0, "wins": 0, "losses": 0, "first_win": None, "minutes": None,
                                     "level": None, "coins_before": None, "hits_first": None})
        c["played"] += 1
        won = b.get("result") == "Success"
        if c["hits_first"] is None:
            c["hits_first"] = sum(h.get("hits", 0) for h in b.get("hurt_by_kind", {}).values())
        if won:
            c["wins"] += 1
            streak = 0
            if c["first_win"] is None:
                c.update(first_win=i, minutes=b.get("game_seconds", 0) / 60, level=b.get("role_level"),
                         coins_before=coins)
                if ch == last_chapter:
                    final_win = i
        else:
            c["losses"] += 1
            streak += 1
            longest = max(longest, streak)
        coins += b.get("payout", b.get("coins", 0))
    return {"chapters": chapters, "longest_losses": longest, "coins": coins, "final_win": final_win,
            "battles": len(run.get("battles", []))}


def campaign_markdown(runs, battles, max_seconds):
    seeds = sorted(r["seed"] for r in runs)
    sums = {r["seed"]: campaign_summary(r) for r in runs if "error" not in r}
    lines = [CAMPAIGN_BEGIN, "",
             f"Measured with `python3 design/balance.py --campaign` (seeds {seeds_text(seeds)}, at most {battles} "
             f"battles of at most {max_seconds} s each, a fresh save, the bot buying role and prop upgrades and "
             "going back a chapter won before after two losses in a row, one further for each further loss). Per chapter and seed: battles played "
             "of it (wins), the battle of the campaign that first won it, that battle's minutes, the role level "
             "then, and the hits the hero took in its first battle.", "",
             "| chapter | " + " | ".join(f"seed {s}" for s in seeds) + " |",
             "|---|" + "---|" * len(seeds)]
    for ch in range(1, 9):
        cells = []
        for s in seeds:
            c = sums.get(s, {}).get("chapters", {}).get(ch)
            if not c:
                cells.append("-")
            elif c["first_win"] is None:
                cells.append(f"{c['played']} ({c['wins']}), not won")
            else:
                cells.append(f"{c['played']} ({c['wins']}), #{c['first_win']} {c['minutes']:.1f} min "
                             f"lv {c['level']}, {c['hits_first']} hits")
        lines.append(f"| {ch} | " + " | ".join(cells) + " |")
    lines.append("| battles | " + " | ".join(str(sums[s]["battles"]) if s in sums else "error" for s in seeds) + " |")
    lines.append("| chapter 8 won at battle | " + " | ".join(
        (str(sums[s]["final_win"]) if sums[s]["final_win"] else "not won") if s in sums else "error" for s in seeds) + " |")
    lines.append("| longest losses in a row | " + " | ".join(
        str(sums[s]["longest_losses"]) if s in sums else "error" for s in seeds) + " |")
    lines.append("| coins paid | " + " | ".join(str(sums[s]["coins"]) if s in sums else "error" for s in seeds) + " |")
    def end_level(seed):
        info = next((r for r in runs if r["seed"] == seed), {}).get("save", {}).get("RoleInfo", "")
        return info.split(";")[0].split(",")[-1] if info else "-"
    lines.append("| role level at the end | " + " | ".join(end_level(s) for s in seeds) + " |")
    lines += ["", CAMPAIGN_END]
    return "\n".join(lines)


def write_between(path, block, begin, end):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if begin in text and end in text:
        head = text[:text.index(begin)]
        tail = text[text.index(end) + len(end):]
        text = head + block + tail
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def campaign(args):
    seeds = parse_list(args.seeds) if args.seeds else []
    if not os.access(args.game, os.X_OK):
        print(f"no game at {args.game}: build the release preset first, or name it with --game", file=sys.stderr)
        return 2
    jobs = max(1, min(args.jobs, 4))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = list(pool.map(lambda s: campaign_run(args.game, s, args.battles, args.max_seconds * args.battles),
                             seeds))
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(runs, f, indent=1)
    block = campaign_markdown(runs, args.battles, args.max_seconds)
    print(block)
    if args.write:
        write_between(args.write, block, CAMPAIGN_BEGIN, CAMPAIGN_END)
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
    parser.add_argument("--campaign", action="store_true",
                        help="play campaigns from a fresh save, one per seed (--seeds, --battles), 4 at a time")
    parser.add_argument("--battles", type=int, default=40, help="battles of each campaign (--campaign)")
    parser.add_argument("--game", default=DEFAULT_GAME, help="the game executable (default the release build)")
    parser.add_argument("--chapters", default="1-8", help="chapters, e.g. 1-8 or 1,3,8")
    parser.add_argument("--levels", default="1,2,3,4,5,6,8,10,12,14,16,18,20,22,25,28,30", help="role levels, e.g. 1,5,10 or 1-4")
    parser.add_argument("--seeds", default="1-8", help="seeds, e.g. 1-8 or 1,2,3")
    parser.add_argument("--jobs", type=int, default=6, help="battles at a time (at most 6)")
    parser.add_argument("--max-seconds", type=int, default=600,
                        help="game seconds before a run counts as not won (unfinished)")
    parser.add_argument("--write", nargs="?", const=os.path.join(HERE, "README.md"), default=None,
                        help="write the table between its marks in design/README.md (or the file named)")
    parser.add_argument("--json", help="also write every run as JSON to this file")
    parser.add_argument("--merge", action="append", metavar="JSON",
                        help="add the runs of an earlier --json file to the table (repeatable); with --chapters '' "
                             "nothing is played")
    args = parser.parse_args()
    if args.campaign:
        return campaign(args)
    return bot_sweep(args) if args.bot else budget(args.folder)


if __name__ == "__main__":
    sys.exit(main())
