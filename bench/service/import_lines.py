#!/usr/bin/env python3
"""Writes N import lines (JSON Lines for qelvo-catalogue-import) to stdout: records spread
over the sample categories, newer than the sample catalogue, with titles and links like it."""
import datetime
import json
import random
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 300000
categories = ["电影-动作", "电影-喜剧", "电视剧-古装", "网游-角色扮演", "单机-休闲游戏",
              "手机游戏-休闲益智", "电脑软件-浏览器", "手机应用-系统工具", "视频教程", "源码",
              "电子书", "游戏辅助"]
heads = ["长夜", "风云", "破晓", "烈火", "孤城", "星河", "江湖", "仙剑", "轩辕", "飞鸽"]
tails = ["追凶", "行动", "传说", "世界", "情缘", "浏览器", "绿色版", "安卓版", "全集", "教程"]
random.seed(19)
out = sys.stdout
for i in range(count):
    # From 2024-07-01 on, one a second.
    when = (datetime.datetime(2024, 7, 1) + datetime.timedelta(seconds=i)).strftime(
        "%Y-%m-%d %H:%M:%S")
    record = {
        "category": random.choice(categories),
        "title": f"{random.choice(heads)}{random.choice(tails)} 第{i % 97 + 1}部",
        "remark": "导入",
        "updateTime": when,
        "downloadField": f"HTTP下载/*/http://dl.example.com/import/{i}.zip/**/",
    }
    out.write(json.dumps(record, ensure_ascii=False))
    out.write("\n")
