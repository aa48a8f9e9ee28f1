count = 0
for i in range(1, 300001):
    if i % 3 == 0:
        count = count + 1
print(count)
