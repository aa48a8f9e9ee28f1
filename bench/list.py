table = []
for i in range(1, 10001):
    table.append(i * 3)
total = 0
for i in range(10000):
    total = total + table[i]
print(total)
