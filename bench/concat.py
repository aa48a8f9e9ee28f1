s = ""
for _ in range(100000):
    s = s + "x"
print("完了")
