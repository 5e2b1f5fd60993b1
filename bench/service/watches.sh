#!/usr/bin/env bash
# What 50 watches cost the service, as the client checks them: the count of each listing's
# records added after a last id (page 0 with `since`: the trailer alone), asked with the tag of
# its last count.
#
# 1. Nothing changed: the second round of checks (50 conditional requests), beside 50 page-1
#    requests of the same listings in the same run: requests, answers, bytes on the wire
#    (head and body, as the client receives them), the service's own run time (all its
#    threads, from /proc) and the client's wall time.
# 2. After an import of IMPORT records (import_lines.py) into the catalogue of RECORDS: the
#    round's time beside 50 page-1 requests of the same listings, and each count beside a
#    direct count of the imported lines that the listing holds.
#
# Usage: bench/service/watches.sh [BUILD_DIR]   (default: build)
# Environment: RECORDS (default 1000000), IMPORT (default 1000), CATALOGUE (an SQLite catalogue
# of RECORDS sample records to copy rather than write one anew; the copy is what is imported
# into, the file itself is only read).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-$repo/build}"
records="${RECORDS:-1000000}"
import="${IMPORT:-1000}"

cmake --build "$build" --target qelvo-catalogue-service qelvo-catalogue-generate \
    qelvo-catalogue-import >/dev/null
work="$(mktemp -d)"
postgres_dir=""
trap 'stop_service; rm -rf "$work"' EXIT
source "$here/service.sh"

database="$work/catalogue.sqlite"
if [ -n "${CATALOGUE:-}" ]; then
    cp "$CATALOGUE" "$database"
    echo "catalogue of $records records copied from $CATALOGUE"
else
    start=$(date +%s.%N)
    "$build/service/qelvo-catalogue-generate" --database "$database" --records "$records" >/dev/null
    printf 'catalogue of %d records written in %.0f s\n' "$records" "$(echo "$(date +%s.%N) - $start" | bc)"
fi
python3 "$here/import_lines.py" "$import" >"$work/lines.jsonl"
start_service "$database"
base="http://127.0.0.1:$port/qelvo/admin_upload.php?"

# The 50 listings, as query keys (percent-encoded) and as the rule the direct count applies:
# field (0 category, 1 title, 2 all), words, scope.
python3 - "$work" <<'EOF'
import json, sys, urllib.parse
work = sys.argv[1]
categories = ["电影-动作", "电影-喜剧", "电视剧-古装", "网游-角色扮演", "单机-休闲游戏",
              "手机游戏-休闲益智", "电脑软件-浏览器", "手机应用-系统工具", "视频教程", "源码",
              "电子书", "游戏辅助"]
heads = ["长夜", "风云", "破晓", "烈火", "孤城", "星河", "江湖", "仙剑", "轩辕", "飞鸽"]
tails = ["追凶", "行动", "传说", "世界", "情缘", "浏览器", "绿色版", "安卓版", "全集", "教程"]
listings = []
listings += [dict(t=0, q=c, scope="", order="") for c in categories]
listings += [dict(t=1, q=h, scope="", order="") for h in heads]
listings += [dict(t=1, q=t, scope="", order="") for t in tails]
listings += [dict(t=0, q="", scope=b, order="title")
             for b in ["电影", "电视剧", "网游", "手机游戏", "电脑软件", "手机应用"]]
listings += [dict(t=2, q=heads[i] + " " + tails[i], scope="", order="") for i in range(6)]
listings += [dict(t=1, q=heads[i] + " 第1", scope=["电影", "源码", "电子书", "网游", "视频教程",
                                                    "游戏辅助"][i], order="newest")
             for i in range(6)]
assert len(listings) == 50
with open(f"{work}/listings", "w") as out:
    for l in listings:
        keys = f"&q={urllib.parse.quote(l['q'])}&t={l['t']}"
        if l["scope"]:
            keys += f"&scope={urllib.parse.quote(l['scope'])}"
        if l["order"]:
            keys += f"&order={l['order']}"
        out.write(keys + "\n")
json.dump(listings, open(f"{work}/listings.json", "w"), ensure_ascii=False)
EOF

# round NAME QUERY_PREFIX QUERY_SUFFIX [TAGS_FILE]: every listing asked once over one
# connection, with its tag from TAGS_FILE when given; writes NAME.out (status, head bytes,
# body bytes, ETag per request) and prints the figures.
round() {
    local name="$1" prefix="$2" suffix="$3" tags="${4:-}"
    local arguments=() i=0
    while read -r keys; do
        i=$((i + 1))
        [ ${#arguments[@]} -gt 0 ] && arguments+=(--next)
        arguments+=(-s -o /dev/null -D "$work/$name.head.$i"
            -w '%{http_code} %{size_header} %{size_download}\n' "$base$prefix$keys$suffix")
        if [ -n "$tags" ]; then
            arguments+=(-H "If-None-Match: $(sed -n "${i}p" "$tags")")
        fi
    done <"$work/listings"
    local before after start end
    before=$(service_ns)
    start=$(date +%s%N)
    curl "${arguments[@]}" >"$work/$name.out"
    end=$(date +%s%N)
    after=$(service_ns)
    for j in $(seq "$i"); do
        tr -d '\r' <"$work/$name.head.$j" | sed -n 's/^ETag: //Ip' | head -1
    done >"$work/$name.tags"
    awk -v name="$name" -v service=$(((after - before) / 1000)) -v wall=$(((end - start) / 1000)) '
        { requests++; status[$1]++; head += $2; body += $3 }
        END {
            answers = ""; for (s in status) answers = answers s " x" status[s] " "
            printf "RESULT %-28s %d requests, %sbytes %d (heads %d, bodies %d), service %.1f ms, wall %.1f ms\n",
                name, requests, answers, head + body, head, body, service / 1000, wall / 1000
        }' "$work/$name.out"
}

last_id="$(curl -s -D - -o /dev/null "${base}page=1" | tr -d '\r' | sed -n 's/^Qelvo-Last-Id: //Ip')"
echo "last id before the import: $last_id"

# First counts, as a new watch's first check made them; then the round measured.
round "watches, first count" "page=0" "&since=$last_id" >/dev/null
round "watches, nothing changed" "page=0" "&since=$last_id" "$work/watches, first count.tags"
round "page 1 of each listing" "page=1" ""
round "watches, nothing changed" "page=0" "&since=$last_id" "$work/watches, first count.tags"
round "page 1 of each listing" "page=1" ""

start=$(date +%s.%N)
"$build/service/qelvo-catalogue-import" --database "$database" "$work/lines.jsonl" >/dev/null
printf 'import of %d records: %.2f s\n' "$import" "$(echo "$(date +%s.%N) - $start" | bc)"
# The service reads the catalogue's version again within 0.2 s.
sleep 1
round "watches after the import" "page=0" "&since=$last_id" "$work/watches, first count.tags"
counts="$work/watches after the import.counts"
while read -r keys; do
    # The trailer alone: ?TtbBa?total?pages
    trailer="$(curl -s "${base}page=0$keys&since=$last_id")"
    total="${trailer#\?TtbBa\?}"
    echo "${total%%\?*}"
done <"$work/listings" >"$counts"
round "page 1 of each listing" "page=1" ""

python3 - "$work" "$counts" <<'EOF'
import json, sys
work, counts = sys.argv[1], sys.argv[2]
listings = json.load(open(f"{work}/listings.json"))
lines = [json.loads(line) for line in open(f"{work}/lines.jsonl")]
served = [int(c) for c in open(counts).read().split()]

def fold(text):
    out = []
    for ch in text:
        o = ord(ch)
        if 0xFF01 <= o <= 0xFF5E:
            ch = chr(o - 0xFEE0)
        elif o == 0x3000:
            ch = " "
        out.append(ch.lower() if ch.isascii() else ch)
    return "".join(out)

def holds(listing, record):
    category, title, remark = fold(record["category"]), fold(record["title"]), fold(record.get("remark", ""))
    scope = fold(listing["scope"])
    if scope and not (category == scope or category.startswith(scope + "-")):
        return False
    fields = {0: [category], 1: [title], 2: [title, remark, category]}[listing["t"]]
    return all(any(w in f for f in fields) for w in fold(listing["q"]).split())

mismatches = 0
for i, (listing, count) in enumerate(zip(listings, served), 1):
    direct = sum(holds(listing, r) for r in lines)
    mark = "" if direct == count else "  MISMATCH"
    mismatches += direct != count
    print(f"  watch {i:2d} t={listing['t']} q={listing['q'] or '-'} scope={listing['scope'] or '-'} "
          f"order={listing['order'] or 'newest'}: counted {count}, direct {direct}{mark}")
print(f"RESULT counts after the import: {len(served)} watches, {len(served) - mismatches} equal to the direct count")
EOF
