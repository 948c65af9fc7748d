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
import csv
import os
import sys

WAVE_SECONDS = 30
METER_FACTOR = 2.0
SHOOTING_SHARE = 0.6


def load(folder, name):
    with open(os.path.join(folder, name + ".tsv"), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t", quoting=csv.QUOTE_NONE))


def ints(cell):
    return [int(x) for x in cell.split(";")] if cell not in ("", "NULL") else []


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "tables")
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


if __name__ == "__main__":
    sys.exit(main())
